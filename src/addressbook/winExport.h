#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The export of a contact group to a text file. One instance, made on first use.
class winExport : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winExport& instance(App& app);
    [[nodiscard]] static winExport* existing();
    ~winExport() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winExport(App& app);

    App& m_app;
    static QPointer<winExport> s_instance;
};
