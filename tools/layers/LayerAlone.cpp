// The program of a layer's link check: it does nothing; linking it with every object of one layer of the
// game and only the layers below it is the check.
int main() {
    return 0;
}
