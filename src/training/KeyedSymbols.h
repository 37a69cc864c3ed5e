#pragma once
// Which characters of a radiogram the keyer sends as signs. Every other character is a gap
// between groups: spaces, line breaks and the generator's framing alike.
bool IsKeyedSymbol(unsigned char Ch);
