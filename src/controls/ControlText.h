#pragma once

#include "controls/DesignLayout.h"

#include <QRect>
#include <QSize>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

// Texts of controls as the localizable table, the settings, the database or the service give them: shown as
// they are, never read as access keys or markup.
namespace ControlText {

// A caption for a button, check box, group box, tab or menu item: Qt reads "&" as the mark of an access key,
// the caption shows it as it is.
[[nodiscard]] QString literalCaption(const QString& text);

// Makes a label in parent with its object name, placed by layout at design, that shows text as plain text.
[[nodiscard]] QLabel* addPlainLabel(DesignLayout& layout, QWidget* parent, const QString& name, QRect design,
                                    const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                    DesignLayout::Locks locks = DesignLayout::Locks(DesignLayout::Lock::Left) |
                                                                DesignLayout::Lock::Top);

// The width a closed combo box needs to show each of its rows whole, its frame and arrow included.
[[nodiscard]] int comboBoxWidth(const QComboBox& box);

// Sets the label's font to points, or to less where its text would not fit room (the label's design size) at
// that size on this desktop.
void setFittingPointSize(QLabel& label, qreal points, QSize room);

// Shows text in the label as plain text, with Qt's line ends for the table's CR; several lines wrap within
// the label's width, from its top.
void setLabel(QLabel& label, const QString& text, bool severalLines = false);

} // namespace ControlText
