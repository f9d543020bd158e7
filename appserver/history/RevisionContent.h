#pragma once

#include "TDataPacket.h"
#include "storage/SqlConnection.h"

#include <QByteArray>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace menucfg::server {

// The rows of one configuration as a revision keeps them, in the columns (and their order) in
// which a stored configuration is read back: item code, caption, screen code, kind, shortcut,
// level, toolbar position, group, image. Kept as one value per revision, so that
// history costs one row per store instead of a second copy of every item. The rows are written
// straight into that value's bytes as they come, and an image that an earlier row has already
// is kept once: menus repeat their pictures.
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
        quint32 offset = 0; // of a text's or an image's bytes in the content
        quint32 length = 0;
    };
    using Row = std::array<Cell, ColumnCount>;

    RevisionContent();

    // Every row of a cursor shaped as above.
    static RevisionContent read(SqlCursor &rows);
    // Decodes what encode() wrote; DatabaseError when the bytes are not such a value.
    static RevisionContent decode(const QByteArray &stored);

    // One row of a configuration packet (the editor's layout: owner and system first).
    void addConfigurationRow(const TRow &row);

    QByteArray encode() const;
    const std::vector<Row> &rows() const { return m_rows; }
    bool empty() const { return m_rows.empty(); }
    std::string_view bytes(const Cell &cell) const { return {m_plain.data() + cell.offset, cell.length}; }

    // The rows as a cursor shaped like a stored configuration read from its table.
    std::unique_ptr<SqlCursor> cursor() const;

private:
    void addNull(Cell &cell);
    void addNumber(Cell &cell, qint64 number);
    void addBytes(Cell &cell, std::string_view bytes, bool image);
    void addText(Cell &cell, QStringView text);

    std::string m_plain; // header, then the cells of every row
    std::vector<Row> m_rows;
    std::unordered_multimap<size_t, Cell> m_images; // the images kept, by the hash of their bytes
};

} // namespace menucfg::server
