#pragma once

class QAbstractItemView;

namespace platform {

// Every row of the view at least this tall (a list's rows are a line of text otherwise): a row a gloved
// finger can pick. For a plain list; a Grid's rows are tall already.
void keepRowsTall(QAbstractItemView* view, int height);

} // namespace platform
