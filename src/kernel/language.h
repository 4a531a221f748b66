#pragma once
// The program speaks German or English; until the first tick asks, no
// language is chosen. Texts that are not in the text table choose their
// words with Say.

#include <QMetaType>
#include <QString>

namespace lumorra {

// The values are the columns of the text table (0: the never filled one).
enum class Language { Unchosen = 0, German = 1, English = 2 };

// The text table's column of a language.
constexpr int LanguageColumn(Language language) { return static_cast<int>(language); }

// German words in German; English words otherwise, also before a choice.
inline QString Say(Language language, const char* german, const char* english)
{
    return QString::fromUtf8(language == Language::German ? german : english);
}

// What a yes is typed as in the language: "j" in German, "y" in English.
constexpr char16_t YesLetter(Language language) { return language == Language::English ? u'y' : u'j'; }

} // namespace lumorra

// For tables of test cases and queued signals.
Q_DECLARE_METATYPE(lumorra::Language)
