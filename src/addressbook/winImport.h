#pragma once

#include <QPointer>
#include <QWidget>

class App;

// The CSV import window. One instance, made on first use.
class winImport : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static winImport& instance(App& app);
    [[nodiscard]] static winImport* existing();
    ~winImport() override;

    // Shows the window, or brings it to the front when it is open already.
    void Show();

private:
    explicit winImport(App& app);

    App& m_app;
    static QPointer<winImport> s_instance;
};
