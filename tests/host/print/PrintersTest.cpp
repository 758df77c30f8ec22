// The printer list: which names from CUPS's answers are taken, and that the spooler's arguments
// never pass through a shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/print/Printers.h"

namespace {

using host::print::ParseDefaultDestination;
using host::print::ParseDestinations;
using host::print::ValidQueueName;

TEST(Printers, QueueNamesAreTakenOnlyAsCupsAllowsThem) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"office", true},
        {"HP_LaserJet-4.2@floor", true},
        {"", false},
        {"-d", false},                 // would read as an option of the spooler
        {"a b", false},
        {"a/b", false},
        {"../../etc/passwd", false},
        {"x;rm -rf ~", false},
        {"$(reboot)", true},           // CUPS allows it; as one argument of the vector it is only a name
        {"name\"quoted", false},
        {"tab\there", false},
        {"caf\xc3\xa9", false},        // beyond ASCII
        {"PDF file", false},           // the file printer is never a queue
    };
    for (const auto& c : cases) EXPECT_EQ(ValidQueueName(c.name), c.valid) << c.name;
    EXPECT_FALSE(ValidQueueName(std::string(128, 'a')));
    EXPECT_TRUE(ValidQueueName(std::string(127, 'a')));
}

TEST(Printers, ListingsKeepValidNamesOnceInOrder) {
    EXPECT_EQ(ParseDestinations("office\r\n-x\nlab printer\nlab\noffice\n\nlast"),
              (std::vector<std::string>{"office", "lab", "last"}));
    EXPECT_TRUE(ParseDestinations("").empty());
    EXPECT_EQ(ParseDefaultDestination("system default destination: lab\n"), "lab");
    EXPECT_EQ(ParseDefaultDestination("no system default destination\n"), "");
    EXPECT_EQ(ParseDefaultDestination("system default destination: -o\n"), "");
}

TEST(Printers, ProgramsRunWithTheirArgumentsAsGiven) {
    std::string out;
    ASSERT_TRUE(host::print::RunProgram({"printf", "%s|%s", "a;b $(echo x)", "`id`"}, &out));
    EXPECT_EQ(out, "a;b $(echo x)|`id`");
    EXPECT_FALSE(host::print::RunProgram({"false"}, nullptr));
    EXPECT_FALSE(host::print::RunProgram({"no-such-program-here"}, nullptr));
    EXPECT_FALSE(host::print::RunProgram({}, nullptr));
}

TEST(Printers, TheFilePrinterIsAlwaysListedAndNeverSpooled) {
    const std::vector<std::string> printers = host::print::CupsPrinters();
    ASSERT_FALSE(printers.empty());
    EXPECT_EQ(printers.back(), host::print::kFilePrinter);
    EXPECT_FALSE(host::print::CupsSpool(host::print::kFilePrinter, "/tmp/x.pdf", 1, "t"));
    EXPECT_FALSE(host::print::CupsSpool("not-a-listed-queue", "/tmp/x.pdf", 1, "t"));
    EXPECT_FALSE(host::print::CupsSpool("office", "relative.pdf", 1, "t"));
}

}  // namespace
