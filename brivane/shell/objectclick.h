// The click of the object tools (graphic objects, chord diagrams): what they share between finding
// the object under the mouse and tracking its drag or resize.
#pragma once

#include <cstdint>

#include "floatwin.h"
#include "score.h"
#include "scorehooks.h"
#include "scoreselection.h"
#include "services.h"
#include "toolbox/windows/Windows.h"
#include "undo.h"

// One kind of staff object as the tools handle it. T has selected and dragged flags.
template <typename T>
struct StaffObjectTool {
    T* (*at)(PorteeHandle staff, int16_t n);
    int16_t (*find)(const Document* doc, Point point, PorteeHandle* staff, bool* corner);
    bool (*rect)(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect);
    void (*inval)(Document* doc, PorteeHandle staff, int16_t n);
    void (*resize)(const Document* doc, PorteeHandle staff, int16_t n, const Rect* rect);
    bool (*move)(Document* doc, PorteeHandle* staff, int16_t* n, const Rect* rect);
    // A new object, or object n edited, at the click.
    void (*edit)(Document* doc, PorteeHandle staff, int16_t n, Point point);
    DragImageProc ghost;
    // What the next new object starts from; a move updates it when rememberMove.
    void (*remember)(const T& object);
    bool rememberMove;
    int16_t undoResize;
    int16_t undoMove;
};

namespace objectclick {

// An object under the click: its corner resizes it, elsewhere it is dragged.
template <typename T>
void Track(Document* doc, PorteeHandle staff, int16_t n, bool corner, const StaffObjectTool<T>& tool) {
    tool.at(staff, n)->selected = 0;
    Rect before{};
    tool.rect(doc, staff, n, &before);
    Rect r = before;
    tool.at(staff, n)->dragged = 1;
    T ghost = *tool.at(staff, n);
    if (corner) {
        if (ResizeRectInView(doc, &r, tool.ghost, &ghost)) {
            PreservePortee(doc, staff, tool.undoResize);
            tool.resize(doc, staff, n, &r);
            tool.remember(*tool.at(staff, n));
            ScoreShell().setDocumentModified(doc);
            tool.inval(doc, staff, n);
        }
    } else if (DragRectInView(doc, &r, tool.ghost, &ghost, true, true) && FindPorteeBelowY(doc, r.top) >= 0) {
        // The object may change staves: the whole part's staves are saved.
        PreserveDocument(doc, kPartStaves, tool.undoMove);
        ScoreShell().setDocumentModified(doc);
        if (tool.move(doc, &staff, &n, &r) && tool.rememberMove) tool.remember(*tool.at(staff, n));
        tool.inval(doc, staff, n);
    }
    // The tracking loops may have scrolled: the former place is wherever the object was drawn.
    InvalWindowRect(reinterpret_cast<WindowPtr>(&doc->dialog), &before);
    if (T* o = tool.at(staff, n)) {
        o->dragged = 0;
        o->selected = 1;
    }
}

// The tool's click at point on staff index i (-1 when none): nothing under it, or edit, goes to
// the edit; otherwise the object is tracked. False when there was nothing to do.
template <typename T>
bool Click(Document* doc, int16_t i, Point point, bool edit, const StaffObjectTool<T>& tool) {
    if (!doc || !doc->currentPart) return false;
    PartHandle part = doc->currentPart;
    PorteeHandle staff = nullptr;
    bool corner = false;
    const int16_t n = tool.find(doc, point, &staff, &corner);
    if (n < 0) {
        if (i < 0 || i >= (**part).staffCount) return false;
        staff = (**part).staves[i];
    }
    if (n >= 0) {
        Rect r;
        if (tool.rect(doc, staff, n, &r)) FlashRect(doc, &r);
    }
    if (!(**staff).objectsShown) {
        (**staff).objectsShown = 1;
        ScoreShell().invalPortee(doc, staff);
    }
    if (n < 0 || edit) tool.edit(doc, staff, n, point);
    else Track(doc, staff, n, corner, tool);
    UpdateFloatingWindows();
    return true;
}

}  // namespace objectclick
