#pragma once

#include <QMenu>

// The menu "语言 / Language": the choice is kept in the settings and takes effect when Velquin
// starts again, as the menu says. Its title names both languages, so either reader finds it.
class LanguageMenu final : public QMenu
{
    Q_OBJECT

public:
    explicit LanguageMenu(QWidget *parent = nullptr);
};
