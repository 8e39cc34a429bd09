#pragma once

#include <QByteArray>
#include <QTcpSocket>
#include <memory>

// The length of the first whole JSON object at the start of the bytes, 0 while it is incomplete.
int frameLength(const QByteArray &bytes);

// A customer display on loopback that collects everything the terminal sends it.
struct FakeDisplay
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;

    explicit FakeDisplay(quint16 port);
    // A display that reads nothing: once a little waits in its buffer, the system holds the rest back.
    void stopReading();
    void resumeReading();
    bool waitConnected();
    bool waitFor(int bytes);
    QByteArray take();
    // Waits for the next whole frame and takes it; empty when none came.
    QByteArray takeFrame();
    // The greeting every display gets first.
    bool takeConfigFrame();
};
