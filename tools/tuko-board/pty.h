// The pseudo terminal that stands for the board's serial port.
#pragma once

#include <string>

namespace tuko::vboard {

// Opens a pty master, raw, 8N1; the slave's path in `slavePath`. -1 with a message.
int OpenBoardPty(std::string& slavePath, std::string& error);
// The bit rate the other end has set on the slave; 0 when it cannot be read.
double PtyBitRate(int master);
// True while no program has the slave open.
bool PtyHungUp(int master);

}  // namespace tuko::vboard
