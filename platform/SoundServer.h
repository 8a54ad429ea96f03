#pragma once
// The short notice sounds (a message, a file) play through Qt Multimedia, which on Linux talks
// to a PulseAudio-protocol sound server (PulseAudio itself or PipeWire's). Without one it fails
// to connect, warns on the terminal, and tries again every 30 s for the rest of the process.
// So the server is looked for once, at the first sound; without it the client says so once and
// never creates a player. Main thread only.

#include <QProcessEnvironment>
#include <QString>

namespace SoundServer {

// Whether a server accepts connections where a sound client of this environment looks:
// PULSE_SERVER's addresses when it is set, else the user's runtime folder (PULSE_RUNTIME_PATH,
// else XDG_RUNTIME_DIR/pulse), then the system-wide socket. An address other than a local
// socket counts as a server: only a connection would tell.
bool answers(const QProcessEnvironment& env,
             const QString& systemSocket = QStringLiteral("/var/run/pulse/native"));

// Plays a sound resource when a server answered the first look.
void play(const QString& resource);

} // namespace SoundServer
