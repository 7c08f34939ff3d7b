#pragma once
// Runs the vmdump tool the way a person would from a shell, for tests that check what
// it prints.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <functional>

struct VmdumpRun {
    int exitCode = -1;  // -1 when it did not finish in time
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// `nastav` prepares the process before it starts (its environment, its limits).
inline VmdumpRun runVmdumpTool(const QStringList& args, int timeoutMs = 60000,
                               const std::function<void(QProcess&)>& nastav = {}) {
    QProcess p;
    if (nastav) nastav(p);
    p.start(QStringLiteral(VMDUMP_PATH), args);
    VmdumpRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
