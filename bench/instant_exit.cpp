// A stand-in for ping and ip that exits at once, so that what is measured is
// the cost of starting a command and waiting for it.
int main()
{
    return 0;
}
