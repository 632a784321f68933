// The program of a layer's link check: it does nothing, but linking it pulls in every object of
// the layer's library, so a call into a higher layer is an undefined reference.
int main() { return 0; }
