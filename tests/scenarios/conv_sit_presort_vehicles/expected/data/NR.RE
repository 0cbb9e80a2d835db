NRE1VB0100Tournée de la vallée            00000002
NRE1VA0100Tournée du plateau              00000003
