#pragma once

#include <QDialog>
#include <QPointer>

class App;

// The start password prompt: asks for the user password before the rest of the start-up runs.
class winMainPassword : public QDialog
{
    Q_OBJECT

public:
    [[nodiscard]] static winMainPassword& instance(App& app);
    [[nodiscard]] static winMainPassword* existing();
    ~winMainPassword() override;

private:
    explicit winMainPassword(App& app);

    App& m_app;
    static QPointer<winMainPassword> s_instance;
};
