/*
 * Builds a menu of checkable languages whose actions write the choice to the settings; the
 * translators already installed are left alone.
 */
#include "window/language_menu.h"

#include "cluster/program_settings.h"
#include "tools/tr.h"
#include "window/language.h"

#include <QActionGroup>

using namespace Qt::StringLiterals;

LanguageMenu::LanguageMenu(QWidget *parent)
    : QMenu(u"语言 / Language"_s, parent)
{
    setObjectName(u"language_menu"_s);
    auto *group = new QActionGroup(this);
    // With nothing stored this is the system's language, so one entry is checked even before the
    // first choice.
    const Language chosen = chosen_language();
    // Each language by its own name, untranslated.
    for (const auto &[language, name] :
        {std::pair{Language::Chinese, u"中文"_s}, std::pair{Language::English, u"English"_s}}) {
        QAction *action = addAction(name);
        action->setCheckable(true);
        action->setChecked(language == chosen);
        group->addAction(action);
        // triggered() comes only from the user's action, so the setChecked() above stores nothing.
        connect(action, &QAction::triggered, this, [language] {
            ProgramSettings settings;
            store_language(settings, language);
        });
    }
    addSeparator();
    QAction *note = addAction(Tr::tr("重新启动 Velquin 后生效"));
    note->setEnabled(false);
}
