// The upper layer: its calls into the layer below are allowed.
int Abajo();
int Arriba() {
    return 1;
}
int ArribaYAbajo() {
    return Abajo();
}
