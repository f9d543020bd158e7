/*
 * Helpers for menu benchmarks: memory readings from /proc and from whichever allocator is linked,
 * and generators of menu data. menuItems builds a fixed three-level tree. buildDefault and
 * buildConfig turn that tree into TClientDataSet rows laid out by LayoutsMenu::CamposMenu, and
 * buildGrants into rows of a two-field layout.
 */
#include "MenusDeBancada.h"

#include "LayoutsMenu.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <array>
#include <malloc.h>

// Present when the benchmark runs on mimalloc, as the host does; glibc's counters are then empty.
extern "C" __attribute__((weak)) void mi_process_info(size_t *elapsed_msecs, size_t *user_msecs,
                                                      size_t *system_msecs, size_t *current_rss,
                                                      size_t *peak_rss, size_t *current_commit,
                                                      size_t *peak_commit, size_t *page_faults);
// Weak declarations: without mimalloc linked these resolve to null, which heapInUseBytes and
// resetPeakResident test to choose the glibc path.
extern "C" __attribute__((weak)) void mi_collect(bool force);

namespace {

// Returns the first number after the key, e.g. 12345 from "VmRSS:   12345 kB", or -1 when the file
// cannot be opened or no line starts with the key.
qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

qint64 residentBytes()
{
    return statusKb("VmRSS:") * 1024;
}

qint64 peakResidentBytes()
{
    return statusKb("VmHWM:") * 1024;
}

qint64 heapInUseBytes()
{
    // The sixth output of mi_process_info, the current commit, is taken as the heap in use; the
    // other outputs go into one scratch variable.
    if (mi_process_info) {
        size_t ignorado = 0, comprometido = 0;
        mi_process_info(&ignorado, &ignorado, &ignorado, &ignorado, &ignorado, &comprometido, &ignorado,
                        &ignorado);
        return qint64(comprometido);
    }
    const struct mallinfo2 info = mallinfo2();
    // On glibc: bytes in use in the arena plus bytes in mmap'ed blocks.
    return qint64(info.uordblks + info.hblkhd);
}

void resetPeakResident()
{
    // Returns free memory to the system first, so the reset below starts from the lower resident
    // size.
    if (mi_collect)
        mi_collect(true);
    else
        malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // resets the peak to the resident size of now
}

namespace {

const std::array<const char *, 12> Words{
    "Cadastro de Clientes",
    "Emissão de Notas Fiscais",
    "Relatório de Vendas",
    "Configuração de Menu",
    "Contas a Pagar",
    "Contas a Receber",
    "Movimentação de Estoque",
    "Inventário",
    "Pedidos de Compra",
    "Lançamentos Contábeis",
    "Balancete",
    "Orçamentos",
};

} // namespace

QString captionOf(int i)
{
    // Cycles through the twelve words with an accelerator mark in front: i = 13 gives "&Emissão de
    // Notas Fiscais".
    return u'&' + QString::fromUtf8(Words[std::size_t(i) % Words.size()]);
}

QByteArray sampleImage(int i)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    // A 10×10 square at 3..12 whose red channel varies with i, e.g. 24 for i = 7, on a magenta
    // background.
    for (int y = 3; y < 13; ++y)
        for (int x = 3; x < 13; ++x)
            image.setPixel(x, y, qRgb(i * 40 % 256, 80, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return addGraphicHeader(bytes);
}

// A system's menu: top items holding ten submenus of nine screens each.
std::vector<Item> menuItems(int count)
{
    std::vector<Item> items;
    items.reserve(std::size_t(count));
    int top = 0, sub = 0, leaf = 0;
    for (int i = 0; i < count; ++i) {
        // Each block of 101 items is one top item (slot 0), ten submenus at slots 1, 11, …, 91 and
        // nine leaves after each: i = 0 gives 0001, i = 1 gives 0001.01, i = 2 gives the leaf
        // 0001.01.01 with bpl FIN00002, and i = 101 starts 0002.
        const int slot = i % 101;
        Item item;
        if (slot == 0) {
            ++top;
            sub = 0;
            item = {QStringLiteral("%1").arg(top, 4, 10, QLatin1Char('0')), {}, {}, 0};
        } else if ((slot - 1) % 10 == 0) {
            ++sub;
            leaf = 0;
            item = {
                QStringLiteral("%1.%2").arg(top, 4, 10, QLatin1Char('0')).arg(sub, 2, 10, QLatin1Char('0')),
                {},
                {},
                1};
        } else {
            ++leaf;
            item = {QStringLiteral("%1.%2.%3")
                        .arg(top, 4, 10, QLatin1Char('0'))
                        .arg(sub, 2, 10, QLatin1Char('0'))
                        .arg(leaf, 2, 10, QLatin1Char('0')),
                    {},
                    QStringLiteral("FIN%1").arg(i, 5, 10, QLatin1Char('0')),
                    2};
        }
        item.caption = captionOf(i);
        items.push_back(item);
    }
    return items;
}

void buildConfig(TClientDataSet &ds, const std::vector<Item> &items)
{
    ds.createDataSet(LayoutsMenu::CamposMenu());
    std::array<QByteArray, 4> images;
    for (int i = 0; i < 4; ++i)
        images[std::size_t(i)] = sampleImage(i);
    std::vector<QVariantList> rows;
    rows.reserve(items.size() + items.size() / 8);
    for (std::size_t n = 0; n < items.size(); ++n) {
        const int i = int(n);
        const Item &item = items[n];
        const QString caption = i % 7 == 0 ? QString(QChar(0x00A4) + item.caption) : item.caption;
        // Kind -1 on every 13th item takes precedence; otherwise 15 only on items with a bpl at
        // multiples of 97, e.g. the leaf i = 97, and 0 for the rest.
        const int kind = i % 13 == 0 ? -1 : (item.bpl.isEmpty() || i % 97 != 0 ? 0 : 15);
        // The other columns vary by index: an image on every 200th row, cycling through the four
        // samples (i = 600 takes images[3]), and the index itself in the last column on every
        // 40th.
        rows.push_back({item.code, caption, item.bpl.isEmpty() ? QVariant() : QVariant(item.bpl), kind,
                        i % 11 == 0 ? 0x4041 + i % 26 : 0, i % 50 == 0 ? 9 : 0, item.level,
                        i % 200 == 0 ? QVariant(images[std::size_t(i / 200) % 4]) : QVariant(),
                        i % 40 == 0 ? QVariant(i) : QVariant()});
        // Extra rows beyond the items: a SEP row every 400th item and an XXX. row for each leaf at
        // a multiple of 10; the reserve above leaves room for an eighth more rows to hold them.
        if (i % 400 == 0)
            rows.push_back(
                {QStringLiteral("SEP%1").arg(i), QVariant(), QVariant(), 0, 0, 0, 0, QVariant(), i + 1});
        if (!item.bpl.isEmpty() && i % 10 == 0)
            rows.push_back({QString(QStringLiteral("XXX.") + item.bpl), QVariant(), QVariant(), 0, 0, 0, 0,
                            QVariant(), QVariant()});
    }
    // Sorted by code as strings: digits sort before S and X, so every SEP and XXX. row ends up
    // after the menu rows, and SEP1200 comes before SEP400.
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantList &a, const QVariantList &b) {
        return a.first().toString() < b.first().toString();
    });
    for (const QVariantList &row : rows)
        ds.appendRecord(row);
}

void buildDefault(TClientDataSet &ds, const std::vector<Item> &items)
{
    ds.createDataSet(LayoutsMenu::CamposMenu());
    for (const Item &item : items)
        ds.appendRecord({item.code, item.caption, item.bpl.isEmpty() ? QVariant() : QVariant(item.bpl), 0, 0,
                         0, item.level, QVariant(), QVariant()});
}

void buildGrants(TClientDataSet &ds, const std::vector<Item> &items)
{
    ds.createDataSet({{QStringLiteral("DSBPL"), TFieldType::String, 10},
                      {QStringLiteral("NRTIPOMENU"), TFieldType::Integer}});
    // Every 20th item that has a bpl is granted in lower case, e.g. i = 20 gives fin00020; top
    // items such as i = 0 have none and are skipped.
    for (std::size_t n = 0; n < items.size(); n += 20)
        if (!items[n].bpl.isEmpty())
            ds.appendRecord({items[n].bpl.toLower(), 0});
}
