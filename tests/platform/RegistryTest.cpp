/*
 * Checks the registry emulation that keeps keys and values in a settings file, from the static
 * string helpers down to the store itself and the two classes layered on it. The IETOOLS helpers
 * and a default-constructed Registry work on one shared store, so those tests stay apart by using
 * their own subkeys below Software\zenLattice. The remaining tests that write pass a file path
 * inside a temporary folder and leave the shared store alone. The per-user test also depends on
 * the user name held in the global test doubles, which must be set before each group of calls.
 */
#include "platform/Registry.h"
#include "base/AppPaths.h"
#include "base/ZlError.h"
#include "platform/CGeneral.h"
#include "platform/CRegistry.h"
#include "platform/IETOOLS.h"
#include "support/FileSizeLimit.h"
#include "support/TestDoubles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Root = Registry::RootKey;

TEST(IETOOLS, ShellVersionIsOneTheCallersAccept)
{
    const IETOOLS::DLLVERSIONINFO v = IETOOLS::GetShellVersion();
    // The Windows structure is five 32-bit fields, 5 * 4 = 20 bytes.
    EXPECT_EQ(v.cbSize, 20u);
    EXPECT_GE(v.dwMajorVersion, 5u);
}

TEST(IETOOLS, TrimKeySlashesRemovesOneAtEachEnd)
{
    // Only one backslash goes from each end, so a doubled pair keeps its inner one. A lone
    // backslash is both first and last character and must be removed just once, giving an empty
    // text.
    const struct
    {
        QString in, out;
    } cases[] = {
        {"\\Software\\zenLattice\\", "Software\\zenLattice"},
        {"Software\\zenLattice", "Software\\zenLattice"},
        {"\\\\Software\\\\", "\\Software\\"},
        {"\\", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IETOOLS::TrimKeySlashes(c.in), c.out) << c.in.toStdString();
}

TEST(IETOOLS, WrittenStringsReadBackUnchanged)
{
    // Several rows would collide in a careless encoding: value "a" and subkey "a" sit under the
    // same key, and names hold characters that an INI file uses as syntax, such as = ; [ ] and
    // line breaks.
    const struct
    {
        QString key, name, text;
    } cases[] = {
        {"Software\\zenLattice\\Test", "Plain", "value"},
        {"\\Software\\zenLattice\\Test\\", "Slashes", "trimmed key"},
        {"Software\\zenLattice\\Test", "*", "the default value"},
        {"Software\\zenLattice\\Test", "a/b@c#d%e", "odd value name"},
        {"Software\\zenLattice\\Test", "a\\b c=d;e[f]", "value name with a backslash"},
        {"Software\\zenLattice\\Test", "a", "a value beside a key of the same name"},
        {"Software\\zenLattice\\Test\\a", "", "a key beside a value of the same name"},
        {"Software\\zen/Lattice@#%\\Test", "Key", "odd key name"},
        {"Software\\zenLattice\\Test", "Lines", "one, two\nthree \"quoted\" = ; [x]"},
        {"Software\\zenLattice\\Test", "Unicode", "Карта · 地图 · 😀"},
    };
    // All rows are written before the first is read, so a row that overwrote another shows up in
    // the second loop.
    for (const auto& c : cases)
        ASSERT_TRUE(IETOOLS::RegWriteString(Root::CurrentUser, c.key, c.name, c.text))
            << c.text.toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(IETOOLS::RegReadString(Root::CurrentUser, c.key, c.name, "default"), c.text);
    // Names compare without regard to case; the default value also answers to the empty name.
    EXPECT_EQ(IETOOLS::RegReadString(Root::CurrentUser, "SOFTWARE\\ZENLATTICE\\test", "PLAIN", "d"), "value");
    EXPECT_EQ(IETOOLS::RegReadString(Root::CurrentUser, "Software\\zenLattice\\Test", "", "d"),
              "the default value");
    // The roots are apart.
    EXPECT_EQ(IETOOLS::RegReadString(Root::LocalMachine, "Software\\zenLattice\\Test", "Plain", "d"), "d");
}

TEST(IETOOLS, MissingEmptyOrUnreachableValuesReadAsTheDefault)
{
    // Writing an empty text succeeds, yet it reads back as the default: a caller of RegReadString
    // cannot tell empty from missing.
    ASSERT_TRUE(IETOOLS::RegWriteString(Root::CurrentUser, "Software\\zenLattice\\Defaults", "Empty", ""));
    const struct
    {
        QString key, name;
    } cases[] = {
        {"Software\\zenLattice\\Defaults", "Missing"},
        {"Software\\zenLattice\\Defaults", "Empty"},
        {"Software\\zenLattice\\NoSuchKey", "Empty"},
        {"Software\\\\zenLattice\\Defaults", "Empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IETOOLS::RegReadString(Root::CurrentUser, c.key, c.name, "fallback"), "fallback")
            << c.key.toStdString() << " " << c.name.toStdString();
    // Trimming touches only the ends, so an empty part in the middle of a key survives it and the
    // write is refused.
    EXPECT_FALSE(IETOOLS::RegWriteString(Root::CurrentUser, "Software\\\\Empty part", "x", "y"));
}

TEST(IETOOLS, DeletesValuesAndLeafKeys)
{
    const QString key = "Software\\zenLattice\\Delete";
    ASSERT_TRUE(IETOOLS::RegWriteString(Root::CurrentUser, key, "A", "1"));
    ASSERT_TRUE(IETOOLS::RegWriteString(Root::CurrentUser, key + "\\Sub", "B", "2"));

    EXPECT_TRUE(IETOOLS::RegDeleteKeyOrValue(Root::CurrentUser, "\\" + key + "\\", "A"));
    EXPECT_EQ(IETOOLS::RegReadString(Root::CurrentUser, key, "A", "gone"), "gone");
    EXPECT_FALSE(IETOOLS::RegDeleteKeyOrValue(Root::CurrentUser, key, "A"));
    EXPECT_FALSE(IETOOLS::RegDeleteKeyOrValue(Root::CurrentUser, key, "")); // has a key below it
    // An empty value name addresses the key itself. Sub has no key below it, so it goes together
    // with its value B, and that makes the parent a leaf that can be deleted next.
    EXPECT_TRUE(IETOOLS::RegDeleteKeyOrValue(Root::CurrentUser, key + "\\Sub", ""));
    EXPECT_EQ(IETOOLS::RegReadString(Root::CurrentUser, key + "\\Sub", "B", "gone"), "gone");
    EXPECT_TRUE(IETOOLS::RegDeleteKeyOrValue(Root::CurrentUser, key, ""));
    EXPECT_FALSE(Registry().keyExists({Root::CurrentUser, key}));
    // Deleting a leaf stops there; the key above it stays.
    EXPECT_TRUE(Registry().keyExists({Root::CurrentUser, "Software\\zenLattice"}));
    EXPECT_FALSE(IETOOLS::RegDeleteKeyOrValue(Root::CurrentUser, key, ""));
}

TEST(Registry, LivesInTheSettingsFolder)
{
    EXPECT_EQ(Registry().fileName(), AppPaths::settingsFolder() + "/Registry.ini");
}

TEST(Registry, AStoreThatDoesNotFitOnTheDiskStaysAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Registry.ini");
    Registry store(path);
    const Registry::Key key{Root::CurrentUser, "Software\\zenLattice"};
    ASSERT_TRUE(store.setValue(key, "kept", {Registry::Type::Text, "old value", 0}));
    const QByteArray old = fileBytes(path);
    // With an empty file the later comparison would prove nothing.
    ASSERT_FALSE(old.isEmpty());

    // The limit leaves 16 bytes beyond the present file, far too few for 2000 more characters, so
    // the save must fail part-way.
    const int code = runWithFileSizeLimit(static_cast<rlim_t>(old.size()) + 16, [&] {
        return store.setValue(key, "long", {Registry::Type::Text, QString(2000, u'x'), 0}) ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the failure is reported";
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"Registry.ini"});
    EXPECT_EQ(store.value(key, "kept")->text, "old value");
}

TEST(CGeneral, ValuesKeepTheirTypeAndNumbersReadAsDecimalText)
{
    QTemporaryDir dir;
    CGeneral general(dir.filePath("Registry.ini"), dir.filePath("data"));
    const Registry::Key key{Root::ClassesRoot, "zenLattice.Test"};
    // Type 4 takes what fits in 32 bits and reads it as signed: 4294967295 is 2^32 - 1, all bits
    // set, hence "-1", while 4294967296 needs a 33rd bit and is refused with 87. Type 3 is
    // accepted with 0 but reads as empty text.
    const struct
    {
        const char* name;
        long type;
        QVariant value;
        long result;
        QString reads;
    } cases[] = {
        {"text", 1, QString("Map page"), 0, "Map page"},
        {"number", 4, 42, 0, "42"},
        {"negative number", 4, -7, 0, "-7"},
        {"all bits", 4, 4294967295LL, 0, "-1"},
        {"not a number", 4, QString("abc"), 87, ""},
        {"beyond 32 bits", 4, 4294967296LL, 87, ""},
        {"other type", 3, QByteArray("bin"), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(general.SetValueEx(key, c.name, c.type, c.value), c.result);
        // Only the path is passed here, so the lookup itself has to supply the ClassesRoot root.
        EXPECT_EQ(general.QueryValue(key.path, c.name), c.reads);
    }
}

TEST(CRegistry, KeepsTextsPerUser)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Registry.ini");
    testDoubles().system.user = "anna";
    // Each call builds a new object on the same file, so a value read back must have come through
    // the file and not from memory.
    CRegistry(file).setValue("LastPage", "C:\\Maps\\Home.wvm");
    EXPECT_EQ(CRegistry(file).getValue("LastPage"), "C:\\Maps\\Home.wvm");
    EXPECT_EQ(CRegistry(file).getValue("Nothing"), "");

    // The backslash also separates the parts of a key, so this name checks that such a user still
    // gets a working place of their own.
    testDoubles().system.user = "ben\\x";
    EXPECT_EQ(CRegistry(file).getValue("LastPage"), "");
    CRegistry(file).setValue("LastPage", "ben's");
    EXPECT_EQ(CRegistry(file).getValue("LastPage"), "ben's");

    testDoubles().system.user = "";
    // Without a user name there is no per-user place to read, so getValue throws too instead of
    // returning an empty text as it does for a missing value.
    EXPECT_THROW(CRegistry(file).getUserName(), ZlError);
    EXPECT_THROW(CRegistry(file).getValue("LastPage"), ZlError);
}

} // namespace
