// The diagram tool.
#include "diagramclick.h"

#include <algorithm>

#include "bricvt.h"
#include "bridiagr.h"
#include "diagramdialog.h"
#include "floatwin.h"
#include "objectclick.h"
#include "measures.h"
#include "saffinst.h"
#include "score.h"
#include "scorehooks.h"
#include "scoreselection.h"
#include "services.h"
#include "toolbox/windows/Windows.h"
#include "undo.h"

namespace {

// The last diagram made, edited or resized: the next new one starts from its entry, colours,
// anchoring and size. Made at the tool's first click.
ChordDiagram gTemplate{};
bool gTemplateMade = false;

void RememberTemplate(const ChordDiagram& d) {
    gTemplate = d;
    gTemplate.selected = 0;
    gTemplate.dragged = 0;
}

ChordDiagram* DiagramAt(PorteeHandle staff, int16_t n) {
    return RecordAt<ChordDiagram>((**staff).diagrams, (**staff).diagramCount, n);
}

WindowPtr WindowOfDocument(Document* doc) { return reinterpret_cast<WindowPtr>(&doc->dialog); }

// The drag ghost: the same chart in colours 0.
void DrawGhost(const Rect* bounds, void* data) {
    static constexpr uint8_t kNoColours[3] = {};
    DrawDiagramme(bounds, static_cast<const ChordDiagram*>(data), kNoColours);
}

// The template's size in pixels, at least kDiagrammeMinSide each way.
void TemplateSize(PartHandle part, int32_t* width, int32_t* height) {
    const int64_t w = gTemplate.pixelPosition ? int64_t{gTemplate.end} - gTemplate.start
                                              : int64_t{TimeToX(part, gTemplate.end)} - TimeToX(part, gTemplate.start);
    *width = static_cast<int32_t>(std::clamp<int64_t>(w, kDiagrammeMinSide, INT16_MAX));
    *height = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{gTemplate.bottom} - gTemplate.top, kDiagrammeMinSide, INT16_MAX));
}

// A new diagram, or diagram n edited, through the dialog.
void EditThroughDialog(Document* doc, PorteeHandle staff, int16_t n, Point point) {
    PartHandle part = doc->currentPart;
    ChordDiagram work = n >= 0 ? *DiagramAt(staff, n) : gTemplate;
    work.selected = 1;
    work.dragged = 0;
    Rect before{};
    if (n >= 0) GetDiagrammeWindowRect(doc, staff, n, &before);
    const bool wasPixels = work.pixelPosition != 0;
    if (!DiagrammeDialog(part, staff, &work)) return;
    if (n < 0) {
        PreservePortee(doc, staff, kUndoNewDiagramme);
        int32_t width = 0, height = 0;
        TemplateSize(part, &width, &height);
        PlaceNewDiagramme(doc, staff, &work, point, width, height);
        n = AppendDiagramme(staff);
        if (!DiagramAt(staff, n)) return;
    } else {
        PreservePortee(doc, staff, kUndoEditDiagramme);
        // A change of anchoring takes the place the diagram has now in its new unit.
        if (wasPixels != (work.pixelPosition != 0)) {
            InvalWindowRect(WindowOfDocument(doc), &before);
            SetDiagrammeRect(doc, staff, &work, &before);
        }
    }
    ScoreShell().setDocumentModified(doc);
    *DiagramAt(staff, n) = work;
    RememberTemplate(work);
    InvalDiagramme(doc, staff, n);
}

// A move does not change what the next diagram starts from.
constexpr StaffObjectTool<ChordDiagram> kTool = {
    DiagramAt,       FindDiagrammeAtPoint, GetDiagrammeWindowRect, InvalDiagramme,   ResizeDiagramme,
    MoveDiagramme,   EditThroughDialog,    DrawGhost,              RememberTemplate, false,
    kUndoResizeDiagramme, kUndoMoveDiagramme,
};

}  // namespace

bool ClickDiagramme(Document* doc, int16_t i, Point point, bool edit) {
    if (!gTemplateMade) {
        gTemplate = ChordDiagram{};
        gTemplate.pixelPosition = 1;
        gTemplate.end = kDiagrammeFirstSide;
        gTemplate.bottom = kDiagrammeFirstSide;
        gTemplate.dictionaryIndex = -1;
        gTemplateMade = true;
    }
    return objectclick::Click(doc, i, point, edit, kTool);
}

void RedrawSelectedDiagrammes(Document* doc) { FrameSelectedDiagrammes(doc, FrameRectRed); }

void InstallDiagrammeHooks() {
    PorteeObjectHooks hooks{};
    GetPorteeObjectHooks(&hooks);
    hooks.drawDiagrams = DrawPorteeDiagrammes;
    SetPorteeObjectHooks(&hooks);
}

void ResetDiagrammeTemplate() {
    gTemplate = ChordDiagram{};
    gTemplateMade = false;
}
