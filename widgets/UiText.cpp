/*
 * Converts texts between Windows-1252 and QString by way of UTF-8, but paths by Qt's file-name
 * encoding; ShownPath decodes a path the second way and encodes it the first.
 */
#include "widgets/UiText.h"

#include "platform/Charset.h"

#include <QFile>

namespace orvita {

QString uiText(std::string_view win1252) { return QString::fromStdString(Win1252ToUtf8(win1252)); }

bool fromUiText(const QString& text, std::string& win1252) { return Utf8ToWin1252(text.toStdString(), win1252); }

QString pathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string pathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string ShownPath(const std::string& path) {
    QString text = pathText(path);
    // Tested one by one, since fromUiText refuses a whole text for a single character.
    for (QChar& c : text) {
        std::string ignored;
        if (!fromUiText(QString(c), ignored))
            c = u'?';
    }
    std::string bytes;
    fromUiText(text, bytes);
    return bytes;
}

} // namespace orvita
