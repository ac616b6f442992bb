#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

class SingleInstanceSocket : public ::testing::Test
{
protected:
    [[nodiscard]] QString name() const { return QDir(m_dir.path()).filePath(QStringLiteral("kvelta.socket")); }

    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceSocket, ALaterStartHandsItsNumberToTheRunningOne)
{
    SingleInstance running(name());
    ASSERT_TRUE(running.listen());
    QSignalSpy numbers(&running, &SingleInstance::numberReceived);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);

    const QStringList sent = {QStringLiteral("+49 111 222-333"), QStringLiteral("0111 Ärger"), QString()};
    for (const QString& number : sent) {
        SingleInstance later(name());
        EXPECT_EQ(later.forward(number), SingleInstance::Forwarding::Delivered);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == sent.size(); }));
    for (int i = 0; i < sent.size(); ++i)
        EXPECT_EQ(numbers.at(i).at(0).toString(), sent[i]);
    EXPECT_EQ(activations.count(), 0);

    SingleInstance plain(name());
    EXPECT_EQ(plain.forward(std::nullopt), SingleInstance::Forwarding::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }));
    EXPECT_EQ(numbers.count(), sent.size());
}

TEST_F(SingleInstanceSocket, WithoutARunningInstanceTheStartGoesOnAndListens)
{
    SingleInstance first(name());
    EXPECT_EQ(first.forward(QStringLiteral("0111")), SingleInstance::Forwarding::NoInstance);
    ASSERT_TRUE(first.listen());
    SingleInstance second(name());
    EXPECT_EQ(second.forward(QStringLiteral("0111")), SingleInstance::Forwarding::Delivered);
}

TEST_F(SingleInstanceSocket, TakesOverTheSocketOfAnInstanceThatCrashed)
{
    // A socket file that nobody listens on any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name());
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name()));

    SingleInstance restarted(name());
    EXPECT_EQ(restarted.forward(QStringLiteral("0111")), SingleInstance::Forwarding::NoInstance);
    ASSERT_TRUE(restarted.listen());
    QSignalSpy numbers(&restarted, &SingleInstance::numberReceived);
    SingleInstance later(name());
    EXPECT_EQ(later.forward(QStringLiteral("0222")), SingleInstance::Forwarding::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.count() == 1; }));
    EXPECT_EQ(numbers.at(0).at(0).toString(), QStringLiteral("0222"));
}

} // namespace
