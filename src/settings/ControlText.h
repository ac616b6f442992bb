#pragma once

#include <QString>

class QLabel;

// Texts of the settings windows' controls as the localizable table and the settings give them.
namespace ControlText {

// A caption for a button, check box, group box or tab: Qt reads "&" as the mark of an access key, the
// caption shows it as it is.
[[nodiscard]] QString literalCaption(const QString& text);

// Shows text in the label as plain text (never as markup), with Qt's line ends for the table's CR;
// several lines wrap within the label's width, from its top.
void setLabel(QLabel& label, const QString& text, bool severalLines = false);

} // namespace ControlText
