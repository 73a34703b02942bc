#pragma once

#include "market/kpQuoteListModel.h"

// The watch list's edit mode: which style to return to, whether the stored
// list changed, and the changes themselves (delete, move), made on the
// stored watch list and on the rows the list shows. The screen
// (kpGridController) shows the mode and acts on the outcomes.
class kpWatchListEditor {
public:
    // What a delete did.
    enum class Deleted {
        Refused,  // the two seed indices alone cannot be deleted
        Removed,  // the stock is gone; others remain
        Reseeded, // the list became empty and holds the two seed indices again
    };

    bool editing() const { return editing_; }
    bool needSave() const { return needSave_; }
    void markChanged() { needSave_ = true; }
    // Enters edit mode, remembering the style shown before.
    void begin(bool fashionStyle);
    // Leaves edit mode and writes the stored list when it changed; answers
    // the style shown before editing. stored: false when the list could not
    // be written (it is back as stored).
    bool end(bool& stored);
    // Leaves edit mode without writing (the style was switched away).
    void abandon() { editing_ = false; }

    Deleted deleteRow(kpQuoteListModel& model, int row);
    // Moves the stock shown at `from` to where `to` shows; while a local
    // sort shows another order than the stored one, the stored list moves
    // the same stock next to the same neighbour.
    void moveRow(kpQuoteListModel& model, int from, int to);

    // Writes the stored watch list when it changed; false when it could
    // not be written (the list is back as stored).
    bool commit();
    // The bar's buttons: tell the tab bar to upload (the list is written
    // first; false, and nothing sent, when it could not be) or download.
    bool upload(const void* sender);
    void download(const void* sender);

private:
    bool editing_ = false;
    bool fashionBeforeEdit_ = false;
    bool needSave_ = false;
};
