// The build stamp script (cmake/BuildStamp.cmake), run as the build runs it, on a small tree of
// sources of its own.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QDateTime utc(const char* text)
{
    // Text with a trailing Z parses to a UTC time.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The two texts the written stamp file returns, compared as a pair.
struct Stamp {
    QString date;
    QString time;
    bool operator==(const Stamp&) const = default;
};

// Lets gtest print a Stamp when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Stamp& s)
{
    return out << '"' << s.date.toStdString() << "\" \"" << s.time.toStdString() << '"';
}

class BuildStampTest : public ::testing::Test {
protected:
    // The script reads sources under src and writes into build, so both folders must exist before
    // a run.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("src/base"));
        QDir(m_dir.path()).mkpath(QStringLiteral("build"));
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    void write(const QString& relative, const QByteArray& content, const QDateTime& modified)
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // The time is set after closing, since writing would move it to now.
        setModified(relative, modified);
    }

    void setModified(const QString& relative, const QDateTime& modified)
    {
        QFile file(path(relative));
        // setFileTime needs an open file; ReadWrite without Truncate leaves the content as it is.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    // One build's run of the script, in UTC so that the texts are known.
    Stamp build()
    {
        QProcess cmake;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // TZ=UTC makes the script's local time UTC, so the expected texts equal the UTC times
        // passed to write.
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        cmake.setProcessEnvironment(env);
        // Runs the script in cmake's -P mode, with the test tree as sources, the project's
        // template and an output inside the temporary folder.
        cmake.start(QStringLiteral(TABEL_CMAKE_COMMAND),
                    {QStringLiteral("-DSOURCE_DIR=") + path(QStringLiteral("src")),
                     QStringLiteral("-DTEMPLATE=") + QStringLiteral(TABEL_SOURCE_DIR "/src/base/BuildStamp.cpp.in"),
                     QStringLiteral("-DOUTPUT=") + output(), QStringLiteral("-P"),
                     QStringLiteral(TABEL_SOURCE_DIR "/cmake/BuildStamp.cmake")});
        EXPECT_TRUE(cmake.waitForFinished(60000));
        EXPECT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
        QFile file(output());
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no stamp written";
            return {};
        }
        const QString text = QString::fromUtf8(file.readAll());
        // Takes the first double-quoted text after the function's name in the written file.
        const auto returned = [&](const char* function) {
            const int at = text.indexOf(QLatin1String(function));
            const int open = text.indexOf(QLatin1Char('"'), at);
            return text.mid(open + 1, text.indexOf(QLatin1Char('"'), open + 1) - open - 1);
        };
        return {returned("BuildDateText"), returned("BuildTimeText")};
    }

    QString output() const { return path(QStringLiteral("build/BuildStamp.cpp")); }
    QDateTime outputModified() const { return QFileInfo(output()).lastModified().toUTC(); }

    void git(const QStringList& arguments, const QDateTime& at = QDateTime())
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (at.isValid()) {
            // Fixed author and committer dates make each commit's time known to the test.
            env.insert(QStringLiteral("GIT_AUTHOR_DATE"), at.toString(Qt::ISODate));
            env.insert(QStringLiteral("GIT_COMMITTER_DATE"), at.toString(Qt::ISODate));
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        // Identity is passed with -c, so no git configuration is needed.
        process.start(QStringLiteral("git"), QStringList{QStringLiteral("-c"), QStringLiteral("user.name=Тест"),
                                                         QStringLiteral("-c"), QStringLiteral("user.email=test@example.org")}
                                                 + arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    bool haveGit() const { return !QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty(); }

    // A tree of two sources, last changed on 5 March 2024 at 09:07:05.
    void writeSources()
    {
        write(QStringLiteral("src/base/Unit6.cpp"), "int a = 1;\n", utc("2024-03-01T12:00:00Z"));
        write(QStringLiteral("src/base/Unit6.h"), "extern int a;\n", utc("2024-03-05T09:07:05Z"));
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(BuildStampTest, TwoBuildsWithoutAChangeGiveOneStamp)
{
    writeSources();
    const Stamp first = build();
    EXPECT_EQ(first, (Stamp{"Mar  5 2024", "09:07:05"}));  // a one-digit day padded as the compiler pads it
    // Nothing is written again, so nothing is compiled again.
    setModified(QStringLiteral("build/BuildStamp.cpp"), utc("2001-01-01T00:00:00Z"));
    EXPECT_EQ(build(), first);
    EXPECT_EQ(build(), first);
    // The output keeps its 2001 time, so neither later run rewrote it.
    EXPECT_EQ(outputModified(), utc("2001-01-01T00:00:00Z"));
}

TEST_F(BuildStampTest, OnlyAChangeOfTheCodeMovesTheStamp)
{
    writeSources();
    build();
    struct Step {
        const char* what;
        QByteArray content;
        const char* modified;
        Stamp stamp;
    };
    // The steps run in order on one tree. A rewrite with equal content keeps the stamp, a change
    // takes its file's time, and content equal to an earlier version still counts as a change.
    const Step steps[] = {
        {"saved again unchanged", "int a = 1;\n", "2024-04-01T08:00:00Z", {"Mar  5 2024", "09:07:05"}},
        {"changed", "int a = 2;\n", "2024-04-02T17:45:23Z", {"Apr  2 2024", "17:45:23"}},
        {"touched later", "int a = 2;\n", "2024-05-01T00:00:00Z", {"Apr  2 2024", "17:45:23"}},
        {"changed back, later", "int a = 1;\n", "2024-12-31T23:59:59Z", {"Dec 31 2024", "23:59:59"}},
    };
    for (const Step& s : steps) {
        write(QStringLiteral("src/base/Unit6.cpp"), s.content, utc(s.modified));
        EXPECT_EQ(build(), s.stamp) << s.what;
    }
}

TEST_F(BuildStampTest, ACheckoutIsStampedWithItsLastCommitOfTheCode)
{
    if (!haveGit())
        GTEST_SKIP() << "git is not installed";
    writeSources();
    git({QStringLiteral("init"), QStringLiteral("-q")});
    git({QStringLiteral("add"), QStringLiteral("src")});
    git({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("code")},
        utc("2024-03-10T10:00:00Z"));
    // A commit outside the program's code does not move the stamp.
    write(QStringLiteral("README.md"), "notes\n", utc("2024-03-20T10:00:00Z"));
    git({QStringLiteral("add"), QStringLiteral("README.md")});
    git({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("notes")},
        utc("2024-03-20T10:00:00Z"));
    // Checked out today: the files are new, the code is not. An old checkout built later stays older.
    const QDateTime today = QDateTime::currentDateTimeUtc();
    setModified(QStringLiteral("src/base/Unit6.cpp"), today);
    setModified(QStringLiteral("src/base/Unit6.h"), today);
    // The stamp is the last commit touching src, not the README commit and not today's file times.
    EXPECT_EQ(build(), (Stamp{"Mar 10 2024", "10:00:00"}));

    // A source changed since the last commit counts from its change.
    write(QStringLiteral("src/base/Unit6.cpp"), "int a = 3;\n", utc("2024-03-11T06:30:00Z"));
    EXPECT_EQ(build(), (Stamp{"Mar 11 2024", "06:30:00"}));
    // A new source not yet committed, likewise.
    write(QStringLiteral("src/base/Unit7.cpp"), "int b = 1;\n", utc("2024-03-12T06:30:00Z"));
    EXPECT_EQ(build(), (Stamp{"Mar 12 2024", "06:30:00"}));
}
