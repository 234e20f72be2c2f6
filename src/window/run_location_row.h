#pragma once

#include <QWidget>

class QAction;
class RunLocationBox;

// The settings row "运行位置:": the box of places to run, and beside it a menu that sets up the
// cluster profiles. Editing and deleting act on the chosen profile, so they are offered only
// while one is chosen.
class RunLocationRow final : public QWidget
{
    Q_OBJECT

public:
    explicit RunLocationRow(QWidget *parent = nullptr);

    RunLocationBox *box() const { return m_box; }

signals:
    void new_profile_requested();
    void edit_profile_requested();
    void delete_profile_requested();

private:
    void offer_profile_actions();

    RunLocationBox *m_box = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_delete = nullptr;
};
