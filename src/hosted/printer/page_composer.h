// Composes a grid's pages into a document: the spread over pages as page_layout.h gives it,
// and on each page what the grid's owner draws through the draw-cell event.
//
// Every printed cell is offered to the owner once, header cells too, on a picture of the
// page's printable area in grid units (one pixel a grid unit), with its rectangle there. What
// the owner draws goes on top of the cell as the printer paints it, so an owner's "done" answer
// does not keep the printer from painting the cell's own text and colours.
#pragma once
#include <memory>

#include "hosted/grid/grid_snapshot.h"
#include "hosted/printer/printer_document.h"

void ComposeGridPages(PrinterDocument& document, std::shared_ptr<const GridSnapshot> grid, IGridSnapshotSource* owner);
