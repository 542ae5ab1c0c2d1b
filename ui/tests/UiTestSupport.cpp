#include "UiTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QtEndian>

namespace vorlo::test {

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

DataFiles::DataFiles() {
    if (!dir_.isValid())
        qFatal("no temporary directory");
}

void DataFiles::WriteLibrary(const std::vector<BoardBits>& first) {
    QByteArray bytes(4 * 2000, '\0');
    for (int k = 0; k < 2000; ++k) {
        const BoardBits board = k < static_cast<int>(first.size()) ? first[k] : PressMask(13);
        qToLittleEndian<quint32>(board, bytes.data() + 4 * k);
    }
    WriteFile(dir_.filePath("vorlo.dat"), bytes);
}

void DataFiles::WriteProgress(int current, std::uint8_t best) {
    QByteArray bytes(2002, static_cast<char>(best));
    bytes[0] = static_cast<char>(current & 0xFF);
    bytes[1] = static_cast<char>(current >> 8);
    WriteProgressBytes(bytes);
}

void DataFiles::WriteProgressBytes(const QByteArray& bytes) {
    WriteFile(dir_.filePath("vorlo.usr"), bytes);
}

void DataFiles::Remove(const char* name) {
    QFile::remove(dir_.filePath(name));
}

QByteArray DataFiles::Read(const char* name) const {
    QFile file(dir_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string DataFiles::Dir() const {
    return dir_.path().toStdString() + '/';
}

StartUpSources DataFiles::Sources() const {
    const std::string dir = Dir();
    return {[dir] { return dir; }, [] { return 12345u; }};
}

namespace {

// A box may open only after the events queued before it (a menu opening
// first, for instance), so an early look tries again for a while.
void InspectModal(std::function<void(QWidget* box)> inspect, int triesLeft) {
    QWidget* box = QApplication::activeModalWidget();
    if (!box && triesLeft > 0) {
        QTimer::singleShot(10, [inspect = std::move(inspect), triesLeft]() mutable {
            InspectModal(std::move(inspect), triesLeft - 1);
        });
        return;
    }
    inspect(box);
    if (auto* dialog = qobject_cast<QDialog*>(box); dialog && dialog->isVisible())
        dialog->done(0);
}

} // namespace

void WhenModalOpens(std::function<void(QWidget* box)> inspect) {
    QTimer::singleShot(
        0, [inspect = std::move(inspect)]() mutable { InspectModal(std::move(inspect), 300); });
}

} // namespace vorlo::test
