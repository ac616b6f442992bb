#pragma once

#include <QLineEdit>
#include <QString>

// A one-line field with an input mask and a cue text. A masked QLineEdit reports its fixed separators
// (".." or ":") while empty and never paints its placeholder; this field reports the empty text until
// something is typed into the mask, and paints the cue while nothing is.
class MaskedField : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskedField(const QString& inputMask, QWidget* parent = nullptr);
    ~MaskedField() override;

    // Hides QLineEdit::text(): the empty text while no place of the mask is filled, else the text with
    // its separators. Read the field through a MaskedField pointer.
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool isBlank() const;

    [[nodiscard]] const QString& cueText() const { return m_cueText; }
    void setCueText(const QString& cue);

signals:
    // A key pressed in the field, before the field takes it (the key's text; empty for keys without).
    void keyDown(const QString& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What QLineEdit::text() reads while nothing is typed: the separators alone.
    QString m_emptyText;
    QString m_cueText;
};
