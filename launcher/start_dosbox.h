#pragma once
// Starts DOSBox and returns at once, without waiting for it. As with the Windows shell's execute
// call, a value above 32 means it was started and a small code (32 or less) tells why not.

int startDosBox();
