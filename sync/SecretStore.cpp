/*
 * Reads and writes passwords through QtKeychain and keeps a separate in-memory map for the
 * session. The two do not feed each other: a caller that wants a password in both must set both.
 */
#include "sync/SecretStore.h"

#include <QEventLoop>
#include <map>
#include <qt6keychain/keychain.h>

namespace orvita {

namespace {

const QString Service = QStringLiteral("ORVITA");

std::map<std::string, QString>& sessionPasswords() {
    static std::map<std::string, QString> passwords;
    return passwords;
}

// The connection is made before start so that the finish cannot be missed. Other events are still
// handled while the loop runs.
SecretResult wait(QKeychain::Job& job) {
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    SecretResult result;
    result.ok = job.error() == QKeychain::NoError;
    if (!result.ok)
        result.error = job.errorString();
    return result;
}

} // namespace

SecretResult ReadSecret(const std::string& key) {
    QKeychain::ReadPasswordJob job(Service);
    // The job lives on the stack, so it must not delete itself.
    job.setAutoDelete(false);
    // Without a secret store the job fails instead of falling back to unencrypted storage.
    job.setInsecureFallback(false);
    job.setKey(QString::fromStdString(key));
    SecretResult result = wait(job);
    if (result.ok)
        result.password = job.textData();
    return result;
}

SecretResult WriteSecret(const std::string& key, const QString& password) {
    QKeychain::WritePasswordJob job(Service);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(QString::fromStdString(key));
    job.setTextData(password);
    return wait(job);
}

std::optional<QString> SessionPassword(const std::string& key) {
    const auto found = sessionPasswords().find(key);
    if (found == sessionPasswords().end())
        return std::nullopt;
    return found->second;
}

void SetSessionPassword(const std::string& key, const QString& password) { sessionPasswords()[key] = password; }

} // namespace orvita
