// A lower layer that calls a function of the layer above it.
int Arriba();
int Abajo() {
    return Arriba() + 1;
}
