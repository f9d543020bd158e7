#pragma once

#include "TDataPacket.h"
#include "storage/SqlConnection.h"

#include <QByteArray>
#include <array>
#include <string>
#include <vector>

namespace menucfg::server {

// The rows of one configuration as a revision keeps them, in the columns (and their order) in
// which a stored configuration is read back: item code, caption, screen code, kind, shortcut,
// level, toolbar position, group, image. Kept as one compressed value per revision, so that
// history costs one row per store instead of a second copy of every item.
class RevisionContent
{
public:
    enum Column
    {
        Codigo,
        Caption,
        Bpl,
        TipoMenu,
        Atalho,
        Nivel,
        PosBotao,
        Grupo,
        Imagem,
        ColumnCount
    };
    struct Cell
    {
        bool null = true;
        qint64 number = 0;
        std::string bytes; // UTF-8 of a text, or the image's bytes
    };
    using Row = std::array<Cell, ColumnCount>;

    // Every row of a cursor shaped as above.
    static RevisionContent read(SqlCursor &rows);
    // Decodes what encode() wrote; DatabaseError when the bytes are not such a value.
    static RevisionContent decode(const QByteArray &stored);

    // One row of a configuration packet (the editor's layout: owner and system first).
    void addConfigurationRow(const TRow &row);

    QByteArray encode() const;
    const std::vector<Row> &rows() const { return m_rows; }
    bool empty() const { return m_rows.empty(); }

    // The rows as a cursor shaped like a stored configuration read from its table.
    std::unique_ptr<SqlCursor> cursor() const;

private:
    std::vector<Row> m_rows;
};

} // namespace menucfg::server
