// Links one layer's library whole with the layers below it (tests/layers/CMakeLists.txt): the
// program does nothing; that it links at all is the check.
int main() { return 0; }
