#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;
class QWidget;

// Finds the fixed texts of a window that do not fit the room their control gives them, measured with the
// font and style the controls really draw with. Each finding names the window, the control, the text and
// both widths.
namespace TextFit {

// Every caption, label, check box, radio button, group box title, tab, column heading, cue text and menu row
// shown in window (controls hidden in its present state are left out), and every control that lies outside
// its window.
[[nodiscard]] QStringList clippedTexts(const QWidget& window, const QString& windowName);

// The cells of one column of a list, as they are shown now, against the column's width.
[[nodiscard]] QStringList clippedCells(const QAbstractItemView& view, int column, const QString& windowName);

} // namespace TextFit
