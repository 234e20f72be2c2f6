/*
 * Decides which language the program speaks and installs the translators for it. A stored choice
 * comes first and the system's first UI language second; the settings hold the choice as a short
 * code. LanguageTranslators then loads one translation file for the language and owns the
 * translator until its destructor.
 */
#include "window/language.h"

#include "cluster/program_settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {
const QString language_key = u"language"_s;
const QString chinese_code = u"zh_CN"_s;
const QString english_code = u"en"_s;
} // namespace

Language system_language(const QString &ui_language)
{
    // The separator is part of the test, so a longer code that merely begins with "en" is not
    // taken for English.
    const bool english = ui_language == u"en"_s || ui_language.startsWith(u"en_"_s)
        || ui_language.startsWith(u"en-"_s);
    return english ? Language::English : Language::Chinese;
}

std::optional<Language> stored_language(const QSettings &settings)
{
    const QString code = settings.value(language_key).toString();
    if (code == english_code)
        return Language::English;
    if (code == chinese_code)
        return Language::Chinese;
    // No entry and an unknown code end alike, and chosen_language() then falls back on the system.
    return std::nullopt;
}

void store_language(QSettings &settings, Language language)
{
    settings.setValue(language_key, language == Language::English ? english_code : chinese_code);
}

Language chosen_language()
{
    if (const std::optional<Language> stored = stored_language(ProgramSettings()))
        return *stored;
    // value(0) gives an empty string for an empty list, which system_language() answers with
    // Chinese.
    return system_language(QLocale::system().uiLanguages().value(0));
}

LanguageTranslators::LanguageTranslators(Language language)
{
    const auto install = [this](const QString &name, const QString &folder) {
        auto *translator = new QTranslator;
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) {
            m_translators << translator;
        } else {
            // A failure is only noted here: the texts stay in their source language and the
            // program goes on.
            m_complete = false;
            delete translator;
        }
    };
    // Qt's own texts (file dialogs, standard buttons) are English without a translation.
    if (language == Language::Chinese) {
        install(u"qtbase_"_s + chinese_code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    } else {
        install(u"velquin_"_s + english_code, u":/i18n"_s);
    }
}

LanguageTranslators::~LanguageTranslators()
{
    for (QTranslator *translator : std::as_const(m_translators)) {
        // Taken out of the application before it is deleted, so that no lookup meets a dead
        // translator.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
