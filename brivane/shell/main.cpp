// The program's entry: the application's hooks, then the toolbox's entry, which runs AppMain.
#include "application.h"
#include "apphooks.h"
#include "toolbox/startup/Startup.h"

int main(int argc, char** argv) {
    InstallApplicationHooks();
    return WinMain(argc, argv, AppMain);
}
