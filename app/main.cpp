// FIXME: the real window comes with the Qt layer.
int main() { return 0; }
