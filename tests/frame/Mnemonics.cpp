/*
 * Collects the Alt letters of a dialog from two sources, the live widget tree and the XML of a .ui
 * file, and reports letters that more than one caption claims. Both collectors put each caption
 * through MnemonicLetter and return the same list of letter and caption, so MnemonicClashes works
 * on either. The functions keep no state between calls.
 */
#include "tests/frame/Mnemonics.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <QXmlStreamReader>

#include <map>

namespace orvita::testing {

QChar MnemonicLetter(const QString& caption) {
    // Stopping one short of the end keeps caption[i + 1] in range, so a lone "&" at the end gives
    // no letter.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Steps over the second ampersand as well; otherwise it would pair with what follows.
            // In "A&&B&c" the pair at 1 and 2 is skipped and the "&" at 4 gives 'c'.
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

std::vector<Mnemonic> WidgetMnemonics(const QWidget& dialog) {
    std::vector<Mnemonic> found;
    auto take = [&](const QString& caption) {
        if (const QChar letter = MnemonicLetter(caption); !letter.isNull())
            found.push_back({letter, caption});
    };
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        // Asks whether the widget would show if the dialog did, so the dialog itself need not be
        // on screen.
        if (!widget->isVisibleTo(&dialog))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            take(button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            take(group->title());
        else if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
            take(label->text());
    }
    return found;
}

namespace {

// One <widget> of a .ui file: its class, captions and whether it is hidden.
struct UiWidget {
    QString className;
    QString text;
    QString title;
    bool hasBuddy = false;
    bool hidden = false;
};

} // namespace

std::vector<Mnemonic> UiFileMnemonics(const QString& path) {
    QFile file(path);
    std::vector<Mnemonic> found;
    if (!file.open(QIODevice::ReadOnly))
        return found;
    QXmlStreamReader xml(&file);
    std::vector<UiWidget> open; // the <widget> elements around the reader
    QString property;
    auto take = [&](const UiWidget& w) {
        bool hidden = false;
        // A hidden container hides all it holds, so one hidden ancestor is enough to drop the
        // widget.
        for (const UiWidget& outer : open)
            hidden = hidden || outer.hidden;
        if (hidden || w.hidden)
            return;
        const bool isLabel = w.className == QLatin1String("QLabel");
        for (const QString& caption : {w.text, w.title}) {
            const QChar letter = MnemonicLetter(caption);
            if (!letter.isNull() && (!isLabel || w.hasBuddy))
                found.push_back({letter, caption});
        }
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("widget")) {
                open.push_back({xml.attributes().value(QLatin1String("class")).toString(), {}, {}, false, false});
            } else if (xml.name() == QLatin1String("property") && !open.empty()) {
                property = xml.attributes().value(QLatin1String("name")).toString();
            } else if (!open.empty() && (xml.name() == QLatin1String("string") || xml.name() == QLatin1String("bool") ||
                                         xml.name() == QLatin1String("cstring"))) {
                // Reads past the closing tag too, so the next end element the loop sees is
                // normally that of the property.
                const QString value = xml.readElementText();
                UiWidget& w = open.back();
                if (property == QLatin1String("text"))
                    w.text = value;
                else if (property == QLatin1String("title"))
                    w.title = value;
                else if (property == QLatin1String("buddy"))
                    w.hasBuddy = !value.isEmpty();
                else if (property == QLatin1String("visible"))
                    w.hidden = value == QLatin1String("false");
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("property")) {
                // Keeps a later string outside a property from being filed under the previous
                // name.
                property.clear();
            } else if (xml.name() == QLatin1String("widget") && !open.empty()) {
                const UiWidget w = open.back();
                // Popped before the call, so that take finds only the ancestors in open. Widgets
                // are judged at their end tag, when their properties are known; children therefore
                // come before their parent.
                open.pop_back();
                take(w);
            }
        }
    }
    return found;
}

QStringList MnemonicClashes(const std::vector<Mnemonic>& mnemonics) {
    std::map<QChar, QStringList> byLetter;
    for (const Mnemonic& m : mnemonics)
        byLetter[m.letter] << QLatin1Char('"') + m.text + QLatin1Char('"');
    // The map yields the letters in order. Both values go into one arg call, so a "%1" inside a
    // caption stays as it is.
    QStringList clashes;
    for (const auto& [letter, captions] : byLetter)
        if (captions.size() > 1)
            clashes << QStringLiteral("Alt+%1: %2").arg(letter.toUpper(), captions.join(QStringLiteral(", ")));
    return clashes;
}

} // namespace orvita::testing
