#include "history/RevisionRecorder.h"

#include "MenuRepository.h"

#include <QDateTime>

namespace menucfg::server {

RevisionRecorder::RevisionRecorder(MenuRepository &repo, const ConfigurationKey &key)
    : m_history(repo.connection()), m_key(key), m_current(m_history.current(key))
{
    m_latest = m_current.number;
    if (m_current.number > 0) {
        if (const std::optional<QByteArray> stored = m_history.content(key, m_current.number))
            m_before = RevisionContent::decode(*stored);
        return;
    }
    const auto cursor = repo.configuration(configLayout(key.kind), key.owner, key.system);
    m_before = RevisionContent::read(*cursor);
    // A configuration kept before its history began is its first revision, so that the store
    // about to replace it can be undone like any other.
    if (!m_before.empty()) {
        m_latest = 1;
        m_history.add(key, m_latest, {}, QDateTime::currentMSecsSinceEpoch(),
                      RevisionSummary::between({}, m_before), m_before.encode());
    }
}

std::optional<QString> RevisionRecorder::checkVersion(const TRow &row) const
{
    m_sawVersion = true;
    const auto *caption = std::get_if<QString>(&row[CfgCaption]);
    if (!caption || caption->isEmpty()) {
        if (m_before.empty())
            return std::nullopt;
        return refusal(-1);
    }
    bool ok = false;
    const qint64 claimed = caption->toLongLong(&ok);
    if (!ok || claimed < 0)
        return QStringLiteral("linha VERSAO do pacote: \"%1\" não é um número de revisão")
            .arg(caption->left(20));
    if (claimed < m_current.number)
        return refusal(claimed);
    return std::nullopt;
}

QString RevisionRecorder::refusal(qint64 claimed) const
{
    const QString who = m_current.author.isEmpty() ? QStringLiteral("um acesso sem operador identificado")
                        : m_current.authorName.isEmpty()
                            ? m_current.author
                            : QStringLiteral("%1 (%2)").arg(m_current.author, m_current.authorName);
    const QString when = QDateTime::fromMSecsSinceEpoch(m_current.whenMs)
                             .toLocalTime()
                             .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QString base =
        claimed < 0 ? QStringLiteral("lida sem itens") : QStringLiteral("na revisão %1").arg(claimed);
    // The editor reads the number after "VERSAO " to store over exactly this revision.
    return QStringLiteral("VERSAO %1: a configuração foi gravada por %2 em %3 (revisão %1) depois de "
                          "ser lida por esta edição (%4); nada foi gravado")
        .arg(m_current.number)
        .arg(who, when, base);
}

qint64 RevisionRecorder::finish(const RevisionAuthor &author)
{
    const qint64 number = m_latest + 1;
    m_history.add(m_key, number, author, QDateTime::currentMSecsSinceEpoch(),
                  RevisionSummary::between(m_before, m_after), m_after.encode());
    return number;
}

} // namespace menucfg::server
