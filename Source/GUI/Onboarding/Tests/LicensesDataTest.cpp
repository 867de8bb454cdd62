// The shipped licence text and the credits' second section against the program as built:
// every shared library the built `velmora` names as needed (its ELF dynamic section, read
// here, so the list follows the build) has an entry in Data/GUI/licenses.txt that says it
// links it, and every entry has its line "name — licence" in the credits, with its use,
// holders, licence, SPDX identifier and the Debian copyright file that exists.
#include <gtest/gtest.h>

#include <elf.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GUI/Onboarding/CreditsTables.h"
#include "Platform/BuildTree.h"

namespace {

// One "== name ==" block of the licence text. The fields map is keyed by the label before the
// colon, and linkedAs holds the separate items of the "Linked as" value, which links() compares
// with the stems of needed libraries.
struct LicenceEntry {
    QString name;
    std::map<QString, QString> fields;
    QStringList linkedAs;
};

// The entries of the licence text: "== name ==" headers, then "Field: value" lines (a
// value may go on over the following lines).
std::vector<LicenceEntry> readEntries(const QString& text) {
    std::vector<LicenceEntry> entries;
    static const QRegularExpression kHeader(QStringLiteral("^== (.+) ==$"));
    // A label has to start the line with a capital and be followed by a colon and a space. A
    // continuation line of the same shape, such as "Note: text", therefore opens a new field
    // instead of extending the last one.
    static const QRegularExpression kField(QStringLiteral("^([A-Z][A-Za-z ]*): (.*)$"));
    QString last;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch header = kHeader.match(line); header.hasMatch()) {
            entries.push_back({header.captured(1), {}, {}});
            // Without this reset, loose text below a new header would be stored in the new entry
            // under the label last read for the previous one.
            last.clear();
            continue;
        }
        // Text ahead of the first header belongs to no entry and is skipped, which also keeps
        // back() from being called on an empty vector.
        if (entries.empty()) continue;
        LicenceEntry& entry = entries.back();
        if (const QRegularExpressionMatch field = kField.match(line); field.hasMatch()) {
            last = field.captured(1);
            entry.fields[last] = field.captured(2);
            // Only the label's own line is split into stems; a continuation line reaches the
            // fields map but not linkedAs, so the list has to stay on one line.
            if (last == QLatin1String("Linked as"))
                for (const QString& stem : field.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    entry.linkedAs.append(stem.trimmed());
        } else if (!line.trimmed().isEmpty() && !last.isEmpty()) {
            // Continuation lines are trimmed and joined with one space. A blank line does not end
            // a field, because last stays set until the next label or header.
            entry.fields[last] += QLatin1Char(' ') + line.trimmed();
        }
    }
    return entries;
}

// The names of the libraries section 1 of the credits lists, from its "name — licence" lines.
QStringList creditedNames() {
    // A row can hold several libraries, one per line. Each line is cut at its first separator, and
    // a line without a separator is kept whole as the name.
    QStringList names;
    for (const QString& row : onboarding::studioCreditNames())
        for (const QString& line : row.split(QLatin1Char('\n')))
            names.append(line.section(QString::fromUtf8(onboarding::kCreditLicenceSeparator), 0, 0));
    return names;
}

// The sonames an ELF64 file needs (DT_NEEDED), or nothing when it is not one.
QStringList neededLibraries(const std::string& path) {
    // Read in one piece: the program is tens of megabytes, too many for a byte-wise copy.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes;
    // The stream was opened at its end, so tellg() gives the file size. A failed open becomes -1
    // and leaves bytes empty, which the header check below turns into an empty result.
    if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(bytes.data(), size)) bytes.clear();
    }
    QStringList needed;
    // The size test comes first because the magic and class bytes may only be read once a full
    // header is known to be there.
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS64)
        return needed;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Copies one entry of the section header table. An index beyond the file yields a zeroed
    // header, whose type is SHT_NULL, so the loop below passes over it.
    auto section = [&](size_t index) {
        Elf64_Shdr made{};
        const size_t at = header.e_shoff + index * header.e_shentsize;
        if (at + sizeof made <= bytes.size()) std::memcpy(&made, bytes.data() + at, sizeof made);
        return made;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        // For a dynamic section, sh_link is the index of the string table that its name offsets
        // refer to.
        const Elf64_Shdr strings = section(dynamic.sh_link);
        for (size_t at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, bytes.data() + at, sizeof entry);
            // DT_NULL marks the end of the dynamic array, even when the section has room for more
            // entries.
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_NEEDED) continue;
            // d_val is an offset within the string table, not the file: a table at 4096 and a
            // value of 17 put the name at byte 4113.
            const size_t name = strings.sh_offset + entry.d_un.d_val;
            if (name < bytes.size()) needed.append(QString::fromLatin1(bytes.data() + name));
        }
    }
    return needed;
}

// "libQt6Core.so.6" → "libQt6Core".
QString stemOf(const QString& soname) {
    return soname.section(QStringLiteral(".so"), 0, 0);
}

// A trailing '*' makes an item a prefix, anything else must match in full: "libQt6*" accepts
// "libQt6Gui", while "libzed" refuses "libzedx".
bool links(const LicenceEntry& entry, const QString& stem) {
    for (const QString& linked : entry.linkedAs) {
        if (linked.endsWith(QLatin1Char('*')) ? stem.startsWith(linked.chopped(1)) : stem == linked)
            return true;
    }
    return false;
}

// What the check reports: each needed library without an entry, each entry of a needed
// library without its credits line.
QStringList unaccounted(const QStringList& needed, const std::vector<LicenceEntry>& entries,
                        const QStringList& credited) {
    QStringList missing;
    for (const QString& soname : needed) {
        // Points into entries, so nothing is copied. The loop does not stop at a match, so when
        // several entries claim a library the last one decides which name the credits must
        // contain.
        const LicenceEntry* found = nullptr;
        for (const LicenceEntry& entry : entries)
            if (links(entry, stemOf(soname))) found = &entry;
        if (!found)
            missing.append(soname + QStringLiteral(": no entry in licenses.txt"));
        else if (!credited.contains(found->name))
            missing.append(soname + QStringLiteral(": no line for ") + found->name +
                           QStringLiteral(" in the credits"));
    }
    return missing;
}

// An unreadable file gives an empty text and thus no entries.
QString shippedText() {
    QFile file(QString::fromUtf8(platform::BuildTree::dataFolder()) + QStringLiteral("/GUI/licenses.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

TEST(LicensesData, TheCheckReportsALibraryWithoutEntryOrWithoutCreditsLine) {
    const std::vector<LicenceEntry> entries = readEntries(
        QStringLiteral("== Zed ==\nLinked as: libzed, libQt6*\n\n== Orphan ==\nLinked as: liborphan\n"));
    const QStringList credited{QStringLiteral("Zed")};
    EXPECT_TRUE(
        unaccounted({QStringLiteral("libzed.so.1"), QStringLiteral("libQt6Gui.so.6")}, entries, credited)
            .isEmpty());
    // The three names cover a library unknown to the text, one with an entry but no credit, and
    // one that merely begins like a listed stem.
    EXPECT_EQ(unaccounted({QStringLiteral("libnew.so.3"), QStringLiteral("liborphan.so.0"),
                           QStringLiteral("libzedx.so.1")},
                          entries, credited),
              (QStringList{QStringLiteral("libnew.so.3: no entry in licenses.txt"),
                           QStringLiteral("liborphan.so.0: no line for Orphan in the credits"),
                           QStringLiteral("libzedx.so.1: no entry in licenses.txt")}));
}

TEST(LicensesData, EveryLibraryTheBuiltProgramLinksHasItsEntryAndCreditsLine) {
    const char* program = platform::BuildTree::file("velmora");
    // Must stop the test here, since the pointer is next turned into a std::string, which cannot
    // be built from null.
    ASSERT_NE(program, nullptr);
    const QStringList needed = neededLibraries(program);
    // With no needed libraries, unaccounted() would have nothing to report and the comparison
    // below would pass without checking anything.
    ASSERT_FALSE(needed.isEmpty()) << program
                                   << " names no library: not built, or not a dynamic ELF64 program";
    const std::vector<LicenceEntry> entries = readEntries(shippedText());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(unaccounted(needed, entries, creditedNames()), QStringList())
        << needed.join(QLatin1Char(' ')).toStdString();
}

TEST(LicensesData, EveryEntryIsCompleteAndCreditedAndEveryCreditedLibraryHasAnEntry) {
    const std::vector<LicenceEntry> entries = readEntries(shippedText());
    QStringList named;
    for (const LicenceEntry& entry : entries) {
        SCOPED_TRACE(entry.name.toStdString());
        named.append(entry.name);
        for (const char* field : {"Use in Velmora", "Copyright", "Licence", "SPDX", "Full text"})
            EXPECT_FALSE(entry.fields.count(QString::fromLatin1(field)) == 0 ||
                         entry.fields.at(QString::fromLatin1(field)).isEmpty())
                << field;
        // A missing field was already reported above; the empty string just lets the path loop run
        // zero times, where at() would throw.
        const QString full = entry.fields.count(QStringLiteral("Full text"))
                                 ? entry.fields.at(QStringLiteral("Full text"))
                                 : QString();
        for (const QString& path : full.split(QStringLiteral(" and "), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(path.startsWith(QStringLiteral("/usr/share/doc/")) &&
                        path.endsWith(QStringLiteral("/copyright")))
                << path.toStdString();
            // Looks at the machine running the test, so the packages that own these files have to
            // be installed there.
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
        // The credits line carries the same SPDX identifier.
        const QString line =
            entry.name + QString::fromUtf8(onboarding::kCreditLicenceSeparator) +
            (entry.fields.count(QStringLiteral("SPDX")) ? entry.fields.at(QStringLiteral("SPDX"))
                                                        : QString());
        // Joining and splitting again flattens rows of several names into single lines, and
        // contains() then needs the whole line to be equal, not just a part.
        EXPECT_TRUE(
            onboarding::studioCreditNames().join(QLatin1Char('\n')).split(QLatin1Char('\n')).contains(line))
            << line.toStdString();
    }
    // Sorting makes the order irrelevant, but duplicates still count: a library credited twice
    // with only one entry fails.
    QStringList credited = creditedNames();
    credited.sort();
    named.sort();
    EXPECT_EQ(credited, named);
}

TEST(LicensesData, TheCreditsTablesHaveTheirRowsAndAtMostThreeNamesARow) {
    EXPECT_EQ(onboarding::creditsSectionTitles().size(), 2);
    EXPECT_EQ(onboarding::publisherCreditTitles().size(), 19);
    EXPECT_EQ(onboarding::publisherCreditNames().size(), 19);
    EXPECT_EQ(onboarding::studioCreditTitles().size(), 10);
    EXPECT_EQ(onboarding::studioCreditNames().size(), 10);
    // Two line breaks separate three names, hence the limit of 2. Taking the addresses avoids
    // copying the lists and relies on the accessors returning references.
    for (const QStringList* names : {&onboarding::publisherCreditNames(), &onboarding::studioCreditNames()})
        for (const QString& row : *names) EXPECT_LE(row.count(QLatin1Char('\n')), 2) << row.toStdString();
}

} // namespace
