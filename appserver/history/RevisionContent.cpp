#include "history/RevisionContent.h"

#include "MenuLayouts.h"

#include <QtEndian>
#include <cstring>

namespace menucfg::server {

namespace {

// Compressed quickly: the store waits for it, and most of a menu is repeated texts and images.
constexpr int CompressionLevel = 1;
constexpr char Magic[4] = {'M', 'R', 'V', '1'};

enum Tag : char
{
    TagNull = 0,
    TagNumber = 1,
    TagBytes = 2
};

void appendCell(QByteArray &out, const RevisionContent::Cell &cell, bool isNumber)
{
    if (cell.null) {
        out.append(char(TagNull));
        return;
    }
    if (isNumber) {
        out.append(char(TagNumber));
        const qint64 little = qToLittleEndian(cell.number);
        out.append(reinterpret_cast<const char *>(&little), sizeof little);
        return;
    }
    out.append(char(TagBytes));
    const quint32 length = qToLittleEndian(quint32(cell.bytes.size()));
    out.append(reinterpret_cast<const char *>(&length), sizeof length);
    out.append(cell.bytes.data(), qsizetype(cell.bytes.size()));
}

bool isNumberColumn(int column)
{
    return column == RevisionContent::TipoMenu || column == RevisionContent::Atalho ||
           column == RevisionContent::Nivel || column == RevisionContent::PosBotao ||
           column == RevisionContent::Grupo;
}

class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    template <typename T> T take()
    {
        need(sizeof(T));
        T value;
        std::memcpy(&value, m_bytes.constData() + m_at, sizeof(T));
        m_at += qsizetype(sizeof(T));
        return qFromLittleEndian(value);
    }
    std::string bytes(quint32 length)
    {
        need(length);
        std::string text(m_bytes.constData() + m_at, length);
        m_at += qsizetype(length);
        return text;
    }
    void skip(size_t count)
    {
        need(count);
        m_at += qsizetype(count);
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    void need(size_t count) const
    {
        if (m_bytes.size() - m_at < qsizetype(count))
            throw DatabaseError(QStringLiteral("conteúdo de revisão danificado no banco de dados"));
    }
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

class ContentCursor final : public SqlCursor
{
public:
    explicit ContentCursor(const std::vector<RevisionContent::Row> &rows) : m_rows(rows) {}
    bool next() override { return ++m_at < qsizetype(m_rows.size()); }
    bool isNull(int column) const override { return cell(column).null; }
    std::string_view text(int column) const override { return cell(column).bytes; }
    qint64 integer(int column) const override { return cell(column).number; }
    std::string_view blob(int column) const override { return cell(column).bytes; }

private:
    const RevisionContent::Cell &cell(int column) const { return m_rows[size_t(m_at)][size_t(column)]; }
    const std::vector<RevisionContent::Row> &m_rows;
    qsizetype m_at = -1;
};

// The configuration layout's column behind each column of a revision.
constexpr int FromLayout[RevisionContent::ColumnCount] = {
    CfgCodigo, CfgCaption, CfgBpl, CfgTipoMenu, CfgAtalho, CfgNivel, CfgPosBotao, CfgGrupo, CfgImagem};

} // namespace

RevisionContent RevisionContent::read(SqlCursor &rows)
{
    RevisionContent content;
    while (rows.next()) {
        Row &row = content.m_rows.emplace_back();
        for (int c = 0; c < ColumnCount; ++c) {
            Cell &cell = row[size_t(c)];
            cell.null = rows.isNull(c);
            if (cell.null)
                continue;
            if (isNumberColumn(c))
                cell.number = rows.integer(c);
            else
                cell.bytes = c == Imagem ? std::string(rows.blob(c)) : std::string(rows.text(c));
        }
    }
    return content;
}

void RevisionContent::addConfigurationRow(const TRow &source)
{
    Row &row = m_rows.emplace_back();
    for (int c = 0; c < ColumnCount; ++c) {
        const TCell &value = source[size_t(FromLayout[c])];
        Cell &cell = row[size_t(c)];
        if (const auto *text = std::get_if<QString>(&value)) {
            cell.null = false;
            cell.bytes = text->toStdString();
        } else if (const auto *number = std::get_if<qint32>(&value)) {
            cell.null = false;
            cell.number = *number;
        } else if (const auto *blob = std::get_if<QByteArray>(&value)) {
            cell.null = false;
            cell.bytes.assign(blob->constData(), size_t(blob->size()));
        }
    }
}

QByteArray RevisionContent::encode() const
{
    QByteArray plain;
    plain.reserve(qsizetype(m_rows.size()) * 96 + 8);
    plain.append(Magic, sizeof Magic);
    const quint32 count = qToLittleEndian(quint32(m_rows.size()));
    plain.append(reinterpret_cast<const char *>(&count), sizeof count);
    for (const Row &row : m_rows) {
        for (int c = 0; c < ColumnCount; ++c)
            appendCell(plain, row[size_t(c)], isNumberColumn(c));
    }
    return qCompress(plain, CompressionLevel);
}

RevisionContent RevisionContent::decode(const QByteArray &stored)
{
    const QByteArray plain = qUncompress(stored);
    if (plain.size() < qsizetype(sizeof Magic) || std::memcmp(plain.constData(), Magic, sizeof Magic) != 0)
        throw DatabaseError(QStringLiteral("conteúdo de revisão danificado no banco de dados"));
    Reader reader(plain);
    reader.skip(sizeof Magic);
    RevisionContent content;
    const quint32 count = reader.take<quint32>();
    content.m_rows.reserve(std::min<size_t>(count, size_t(plain.size())));
    for (quint32 r = 0; r < count; ++r) {
        Row &row = content.m_rows.emplace_back();
        for (Cell &cell : row) {
            const auto tag = char(reader.take<quint8>());
            cell.null = tag == TagNull;
            if (tag == TagNumber)
                cell.number = reader.take<qint64>();
            else if (tag == TagBytes)
                cell.bytes = reader.bytes(reader.take<quint32>());
            else if (tag != TagNull)
                throw DatabaseError(QStringLiteral("conteúdo de revisão danificado no banco de dados"));
        }
    }
    if (!reader.atEnd())
        throw DatabaseError(QStringLiteral("conteúdo de revisão danificado no banco de dados"));
    return content;
}

std::unique_ptr<SqlCursor> RevisionContent::cursor() const
{
    return std::make_unique<ContentCursor>(m_rows);
}

} // namespace menucfg::server
