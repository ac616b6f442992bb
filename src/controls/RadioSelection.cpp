#include "controls/RadioSelection.h"

#include <QEvent>

namespace {

// Gives the Tab stops back once the button has handled its focus, which takes them from its group.
class TabStopKeeper : public QObject
{
public:
    explicit TabStopKeeper(QRadioButton* button) : QObject(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* const button = qobject_cast<QRadioButton*>(watched);
        if (event->type() != QEvent::FocusIn || button == nullptr || m_forwarding)
            return false;
        m_forwarding = true;
        const bool handled = watched->event(event);
        m_forwarding = false;
        if (QWidget* group = button->parentWidget()) {
            for (QRadioButton* each : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                if (each->autoExclusive())
                    each->setFocusPolicy(Qt::StrongFocus);
            }
        }
        return handled;
    }

private:
    bool m_forwarding = false;
};

} // namespace

namespace RadioSelection {

void keepTabStops(QRadioButton* button)
{
    button->installEventFilter(new TabStopKeeper(button));
}

} // namespace RadioSelection
