#pragma once

#include <QLineEdit>
#include <QSet>
#include <QString>

// A one-line field whose length limit and mask rule only what the user types, pastes or drops: text that
// the program sets stays whole and unchanged, however long it is and whatever it holds, so a stored value
// comes back as it was. (QLineEdit's own input mask and maximum length rewrite and cut such text.)
//
// A mask has one place per character: "#" takes a digit, "A" and "a" a letter or a digit (ASCII only). With
// a mask the field takes as many characters as the mask has places. A change that would add a character the
// mask does not take, or grow the text past the limit, is refused as a whole; deleting is always possible.
class LimitedField : public QLineEdit
{
    Q_OBJECT

public:
    explicit LimitedField(QWidget* parent = nullptr);
    ~LimitedField() override;

    // Characters the user may bring the text to; 0 for no limit.
    void setLimitText(int characters);
    [[nodiscard]] int limitText() const { return m_limit; }
    // The empty mask takes any character.
    void setMask(const QString& mask);
    [[nodiscard]] const QString& mask() const { return m_mask; }

    // Hides QLineEdit::setText(): the text as it is, past the limit and the mask. Set the field's text
    // through a LimitedField pointer.
    void setText(const QString& text);

    // Whether the field takes a change that turns its shown text into text.
    [[nodiscard]] bool allows(const QString& text) const;

private:
    class Rule;

    // The most characters the user may bring the text to; 0 for no bound.
    [[nodiscard]] int bound() const;
    [[nodiscard]] bool placeTakes(int place, QChar character) const;
    void shown(const QString& text);

    int m_limit = 0;
    QString m_mask;
    bool m_settingText = false;
    // The text shown now and every text shown since the program last set one: undo and redo bring those
    // back, and the rule must not refuse them.
    QString m_shown;
    QSet<QString> m_seen;
};
