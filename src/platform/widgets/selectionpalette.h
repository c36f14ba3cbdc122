#pragma once

class QAbstractItemView;

namespace platform {

// The selection of a list or grid shows the same while its window is not the active one (a box is open
// over it, the focus is in another window) as when it is: the operator always sees which row is chosen.
void keepSelectionVisible(QAbstractItemView* view);

} // namespace platform
