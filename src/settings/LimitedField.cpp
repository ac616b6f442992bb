/*
 * Lets a line edit keep program text whole while holding back what the user adds. A user edit
 * reaches the validator, which asks allows(); that compares the new text with m_shown and judges
 * just the inserted stretch against bound() and the mask. textChanged then records the accepted
 * text through shown(). Changing the limit or the mask leaves the present text alone and counts
 * from the next edit on.
 */
#include "settings/LimitedField.h"

#include <QValidator>

#include <algorithm>

namespace {

// Characters as the user sees them: a character outside the BMP is one, not two UTF-16 units.
qsizetype characters(const QString& text)
{
    qsizetype count = 0;
    for (const QChar unit : text)
        count += unit.isLowSurrogate() ? 0 : 1;
    return count;
}

bool isAsciiLetterOrDigit(QChar character)
{
    const char16_t c = character.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

// Asks the field about every change; QLineEdit undoes a change the rule calls Invalid.
class LimitedField::Rule : public QValidator
{
public:
    explicit Rule(LimitedField& field) : QValidator(&field), m_field(field) {}

    State validate(QString& input, int& position) const override
    {
        Q_UNUSED(position);
        return m_field.allows(input) ? Acceptable : Invalid;
    }

private:
    LimitedField& m_field;
};

LimitedField::LimitedField(QWidget* parent) : QLineEdit(parent)
{
    m_seen.insert(QString());
    setValidator(new Rule(*this));
    connect(this, &QLineEdit::textChanged, this, &LimitedField::shown);
}

LimitedField::~LimitedField() = default;

void LimitedField::setLimitText(int characters)
{
    m_limit = std::max(characters, 0);
}

void LimitedField::setMask(const QString& mask)
{
    m_mask = mask;
}

void LimitedField::setText(const QString& text)
{
    m_settingText = true;
    m_seen.clear();
    QLineEdit::setText(text);
    m_settingText = false;
    // Called by hand as well, because textChanged stays silent when the text equals the old one,
    // and m_seen was just cleared.
    shown(text);
}

void LimitedField::shown(const QString& text)
{
    m_shown = text;
    m_seen.insert(text);
}

int LimitedField::bound() const
{
    const int places = static_cast<int>(m_mask.size());
    if (places == 0)
        return m_limit;
    return m_limit == 0 ? places : std::min(places, m_limit);
}

bool LimitedField::placeTakes(int place, QChar character) const
{
    if (m_mask.isEmpty())
        return true;
    // A place past the end of the mask is judged by the mask's last character.
    const QChar kind = m_mask.at(std::min(place, static_cast<int>(m_mask.size()) - 1));
    if (kind == QLatin1Char('#'))
        return character >= QLatin1Char('0') && character <= QLatin1Char('9');
    if (kind == QLatin1Char('A') || kind == QLatin1Char('a'))
        return isAsciiLetterOrDigit(character);
    return character == kind;
}

bool LimitedField::allows(const QString& text) const
{
    if (m_settingText || m_seen.contains(text))
        return true;
    // The change replaced the middle of the shown text: what lies between the common start and the common
    // end is what the user brought in.
    const QString& before = m_shown;
    // From "1234" to "12934" the common start is 2 and the common end 2, so the 9 at index 2 is
    // the one character checked; what it pushes along is not judged again.
    qsizetype start = 0;
    const qsizetype shorter = std::min(before.size(), text.size());
    while (start < shorter && before.at(start) == text.at(start))
        ++start;
    // The end may not run back into the start: from "11" to "111" the start takes 2, the end 0,
    // and one 1 counts as inserted.
    qsizetype end = 0;
    while (end < shorter - start && before.at(before.size() - 1 - end) == text.at(text.size() - 1 - end))
        ++end;
    const qsizetype insertedEnd = text.size() - end;
    if (insertedEnd <= start)
        return true;

    const int limit = bound();
    const qsizetype length = characters(text);
    // A text already past the limit may still be changed where its length does not grow, such as
    // by replacing one character.
    if (limit > 0 && length > limit && length > characters(before))
        return false;
    for (qsizetype i = start; i < insertedEnd; ++i) {
        if (!placeTakes(static_cast<int>(i), text.at(i)))
            return false;
    }
    return true;
}
