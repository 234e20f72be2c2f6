#pragma once

#include <QList>
#include <QString>
#include <optional>

class QSettings;
class QTranslator;

// The language of Velquin's texts and of Qt's own dialogs. Chinese is the source text.
enum class Language { Chinese, English };

// The language without a choice of the user's: English when the system's first UI language is
// English ("en", "en_GB", "en-US"), Chinese otherwise, also for the C and POSIX locales.
Language system_language(const QString &ui_language);

// The user's choice from the menu "语言 / Language", if any.
std::optional<Language> stored_language(const QSettings &settings);
void store_language(QSettings &settings, Language language);

// The stored choice, or the system's language without one.
Language chosen_language();

// Velquin's and Qt's translators for `language`, installed in the application for as long as
// this object lives.
class LanguageTranslators
{
public:
    explicit LanguageTranslators(Language language);
    ~LanguageTranslators();

    LanguageTranslators(const LanguageTranslators &) = delete;
    LanguageTranslators &operator=(const LanguageTranslators &) = delete;

    // True when each translation file `language` needs was found and installed.
    bool complete() const { return m_complete; }

private:
    QList<QTranslator *> m_translators;
    bool m_complete = true;
};
