#pragma once

#include "TClientDataSet.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The menus that the benchmarks load: a system's menu of top items holding ten submenus of nine
// screens each, with the configured and default forms the server delivers and the grants of an
// operator's groups.

struct Item
{
    QString code;
    QString caption;
    QString bpl;
    int level;
};

QString captionOf(int i); // a caption with its accelerator, one of a dozen
QByteArray sampleImage(int i);
std::vector<Item> menuItems(int count);

// The configured menu as the server delivers it: every item, own captions, disabled items,
// shortcuts, images, a toolbar row for one item in 40 and its separators, and a mark for the
// default tree for one screen in ten, all in the text order of their codes, as the server
// sorts them.
void buildConfig(TClientDataSet &ds, const std::vector<Item> &items);
void buildDefault(TClientDataSet &ds, const std::vector<Item> &items);
// What the operator's groups grant: one screen in twenty.
void buildGrants(TClientDataSet &ds, const std::vector<Item> &items);

// Resident and peak resident memory of this process, in bytes, from /proc/self/status.
qint64 residentBytes();
qint64 peakResidentBytes();
// Bytes the heap holds, from the allocator itself (what glibc handed out and not taken back; on
// mimalloc, the memory it has committed).
qint64 heapInUseBytes();
// Starts a new peak, and gives freed heap back first so that it is not counted as resident.
void resetPeakResident();
