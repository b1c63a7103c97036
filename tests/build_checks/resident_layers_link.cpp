// Nothing to run: this program exists to be linked.  Every object of the resident
// program's libraries goes into it whole, so a global symbol defined in two of them
// stops the build, whether or not anything calls it yet.
int main() { return 0; }
