<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>TZDCalendar</name>
    <message>
        <source>nouvelle lune</source>
        <translation>new moon</translation>
    </message>
    <message>
        <source>premier quartier</source>
        <translation>first quarter</translation>
    </message>
    <message>
        <source>pleine lune</source>
        <translation>full moon</translation>
    </message>
    <message>
        <source>dernier quartier</source>
        <translation>last quarter</translation>
    </message>
    <message>
        <source>Calendrier, %1</source>
        <translation>Calendar, %1</translation>
    </message>
    <message>
        <source>Hors du mois</source>
        <translation>Outside the month</translation>
    </message>
    <message>
        <source>aujourd&apos;hui</source>
        <translation>today</translation>
    </message>
    <message>
        <source>jour férié</source>
        <translation>public holiday</translation>
    </message>
    <message>
        <source>jour de pêche</source>
        <translation>fishing day</translation>
    </message>
</context>
<context>
    <name>app::Pictures</name>
    <message>
        <source>jours</source>
        <translation>days</translation>
    </message>
    <message>
        <source>du mois</source>
        <translation>of month</translation>
    </message>
</context>
<context>
    <name>app::Program</name>
    <message>
        <source>Selvane ne peut pas s&apos;assurer qu&apos;il ne tourne qu&apos;une fois dans ce dossier, il ne démarre donc pas.
%1.</source>
        <translation>Selvane cannot make sure that it runs only once in this folder, so it does not start.
%1.</translation>
    </message>
</context>
<context>
    <name>app::TForm1</name>
    <message>
        <source>Erreur inconnue</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Erreur de jour, veuillez choisir le jour manuellement</source>
        <translation>Day error, please choose day manually</translation>
    </message>
    <message>
        <source>Meilleurs jours de pêche</source>
        <translation>Best fishing days</translation>
    </message>
    <message>
        <source>-12 Nations de l&apos;océan Pacifique </source>
        <translation>-12 Pacific Ocean nations </translation>
    </message>
    <message>
        <source>-11 Nations de l&apos;océan Pacifique </source>
        <translation>-11 Pacific Ocean nations </translation>
    </message>
    <message>
        <source>-10 Hawaï </source>
        <translation>-10 Hawaii </translation>
    </message>
    <message>
        <source>-9  Alaska, Yukon </source>
        <translation>-9  Alaska, Yukon </translation>
    </message>
    <message>
        <source>-8  PST, côte pacifique des USA, Colombie-Britannique </source>
        <translation>-8  PST, Pacific USA, British Columbia </translation>
    </message>
    <message>
        <source>-7  MST, USA des Rocheuses, Alberta </source>
        <translation>-7  MST, Mountain USA, Alberta </translation>
    </message>
    <message>
        <source>-6  CST, centre des USA, Saskat., Manitoba, Amérique centrale </source>
        <translation>-6  CST, Central USA, Saskat., Manitoba, Central America </translation>
    </message>
    <message>
        <source>-5  EST, est des USA, Ontario, Québec </source>
        <translation>-5  EST, Eastern USA, Ontario, Quebec </translation>
    </message>
    <message>
        <source>-4  Labrador, Nouveau-Brunswick, Nouvelle-Écosse </source>
        <translation>-4  Labrador, New Brunswick, Nova Scotia </translation>
    </message>
    <message>
        <source>-3  Groenland </source>
        <translation>-3  Greenland </translation>
    </message>
    <message>
        <source>-2  Cap-Vert </source>
        <translation>-2  Cape Verde </translation>
    </message>
    <message>
        <source>-1  Océan Atlantique </source>
        <translation>-1  Atlantic Ocean </translation>
    </message>
    <message>
        <source>0   UTC, Grande-Bretagne, Irlande, Portugal, Afrique de l&apos;Ouest </source>
        <translation>0   UTC, Britain, Ireland, Portugal, Western Africa </translation>
    </message>
    <message>
        <source>+1  France, CET, Europe de l&apos;Ouest, Suède, Algérie, Nigeria, Angola </source>
        <translation>+1  France, CET, Western Europe, Sweden, Algeria, Nigeria, Angola </translation>
    </message>
    <message>
        <source>+2  Europe de l&apos;Est, Balkans, Libye, Égypte, Afrique du Sud </source>
        <translation>+2  Eastern Europe, Balkans, Libya, Egypt, South Africa </translation>
    </message>
    <message>
        <source>+3  Moscou, Afrique de l&apos;Est, Éthiopie, Kenya, Tanzanie </source>
        <translation>+3  Moscow, Eastern Africa, Ethiopia, Kenya, Tanzania </translation>
    </message>
    <message>
        <source>+4  Samara (Russie) </source>
        <translation>+4  Samara (Russia) </translation>
    </message>
    <message>
        <source>+5  Iekaterinbourg (Russie) </source>
        <translation>+5  Yekaterinburg (Russia) </translation>
    </message>
    <message>
        <source>+6  Omsk (Russie), Bangladesh </source>
        <translation>+6  Omsk (Russia), Bangladesh </translation>
    </message>
    <message>
        <source>+7  Krasnoïarsk (Russie), ouest de l&apos;Indonésie </source>
        <translation>+7  Krasnoyarsk (Russia), Western Indonesia </translation>
    </message>
    <message>
        <source>+8  Chine, Hong Kong, Irkoutsk (Russie), Philippines, centre de l&apos;Indonésie, ouest de l&apos;Australie </source>
        <translation>+8  China, Hong Kong, Irkutsk (Russia), Philippines, Central Indonesia, Western Australia </translation>
    </message>
    <message>
        <source>+9  Corée, Japon, est de l&apos;Indonésie, Iakoutsk (Russie)</source>
        <translation>+9  Korea, Japan, Eastern Indonesia, Yakutsk (Russia)</translation>
    </message>
    <message>
        <source>+10 Papouasie-Nouvelle-Guinée, est de l&apos;Australie, Vladivostok (Russie), </source>
        <translation>+10 Papua New Guinea, Eastern Australia, Vladivostok (Russia), </translation>
    </message>
    <message>
        <source>+11 Magadan (Russie) </source>
        <translation>+11 Magadan (Russia) </translation>
    </message>
    <message>
        <source>+12 Kamtchatka (Russie), Fidji, Nouvelle-Zélande </source>
        <translation>+12 Kamchatka (Russia), Fiji, New Zealand </translation>
    </message>
    <message>
        <source>Affichage lat. / long.</source>
        <translation>Lat. / long. display</translation>
    </message>
    <message>
        <source>Décimales, degrés</source>
        <translation>Decimal degrees</translation>
    </message>
    <message>
        <source>Décimales, minutes</source>
        <translation>Degrees, minutes</translation>
    </message>
    <message>
        <source>Fuseau horaire:</source>
        <translation>Time zone:</translation>
    </message>
    <message>
        <source>+0.5h (+30 min)</source>
        <translation>+0.5h (+30 min)</translation>
    </message>
    <message>
        <source>Heure d&apos;été</source>
        <translation>Summer time</translation>
    </message>
    <message>
        <source>+/- 1 jour</source>
        <translation>+/- 1 day</translation>
    </message>
    <message>
        <source>Heures de la fenêtre</source>
        <translation>Window times</translation>
    </message>
    <message>
        <source>Heures précises du ciel</source>
        <translation>Precise sky times</translation>
    </message>
    <message>
        <source>Commencer la semaine le dimanche ou le lundi</source>
        <translation>Start the week on Sunday or on Monday</translation>
    </message>
    <message>
        <source>Fermer Selvane</source>
        <translation>Close Selvane</translation>
    </message>
    <message>
        <source>Réduire la fenêtre vers l&apos;icône de la lune</source>
        <translation>Minimise the window to the moon icon</translation>
    </message>
    <message>
        <source>Enregistrer le lieu, le fuseau et les options dans ovpref.ini</source>
        <translation>Save the place, the zone and the options in ovpref.ini</translation>
    </message>
    <message>
        <source>Afficher ou masquer l&apos;aide</source>
        <translation>Show or hide the help</translation>
    </message>
    <message>
        <source>Calcul précis du ciel</source>
        <translation>Precise sky calculation</translation>
    </message>
    <message>
        <source>Calcul de la fenêtre</source>
        <translation>Window calculation</translation>
    </message>
    <message>
        <source>Deuxième lever</source>
        <translation>Second rise</translation>
    </message>
    <message>
        <source>Deuxième coucher</source>
        <translation>Second set</translation>
    </message>
    <message>
        <source>Deuxième passage au plus haut</source>
        <translation>Second highest point</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ce jour-là, la lune est toujours levée</source>
        <translation>That day the moon stays up</translation>
    </message>
    <message>
        <source>Ce jour-là, la lune est toujours couchée</source>
        <translation>That day the moon stays down</translation>
    </message>
    <message>
        <source>Ce jour-là, le soleil est toujours levé</source>
        <translation>That day the sun stays up</translation>
    </message>
    <message>
        <source>Ce jour-là, le soleil est toujours couché</source>
        <translation>That day the sun stays down</translation>
    </message>
    <message>
        <source>Sortie</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Réduire</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Sauvegarder les param.</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Début de semaine</source>
        <translation>Week start</translation>
    </message>
    <message>
        <source>Aide  (on/off)</source>
        <translation>Help  (on/off)</translation>
    </message>
    <message>
        <source>Ouvrir en réduit</source>
        <translation>Start minimised</translation>
    </message>
    <message>
        <source>Année:</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>Mois:</source>
        <translation>Month:</translation>
    </message>
    <message>
        <source>Jour:</source>
        <translation>Day:</translation>
    </message>
    <message>
        <source>Lever de la lune:</source>
        <translation>Moonrise:</translation>
    </message>
    <message>
        <source>Lune au plus haut:</source>
        <translation>Moon at its highest:</translation>
    </message>
    <message>
        <source>Coucher de la lune:</source>
        <translation>Moonset:</translation>
    </message>
    <message>
        <source>Cycle de la lune</source>
        <translation>Moon cycle</translation>
    </message>
    <message>
        <source>Distance à la lune</source>
        <translation>Moon distance</translation>
    </message>
    <message>
        <source>Lever du soleil:</source>
        <translation>Sunrise:</translation>
    </message>
    <message>
        <source>Soleil au plus haut:</source>
        <translation>Sun at its highest:</translation>
    </message>
    <message>
        <source>Coucher du soleil:</source>
        <translation>Sunset:</translation>
    </message>
    <message>
        <source>Nouvelle</source>
        <translation>New</translation>
    </message>
    <message>
        <source>lune:</source>
        <translation>moon:</translation>
    </message>
    <message>
        <source>Premier</source>
        <translation>First</translation>
    </message>
    <message>
        <source>quartier:</source>
        <translation>quarter:</translation>
    </message>
    <message>
        <source>Pleine</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>Dernier</source>
        <translation>Last</translation>
    </message>
    <message>
        <source> · © 2026 les auteurs, logiciel libre (GPL v3+)</source>
        <translation> · © 2026 the authors, free software (GPL v3+)</translation>
    </message>
    <message>
        <source>Crédit: </source>
        <translation>Credit: </translation>
    </message>
    <message>
        <source>Site: </source>
        <translation>Site: </translation>
    </message>
    <message>
        <source>   Email: </source>
        <translation>   Email: </translation>
    </message>
    <message>
        <source>Version française: équipe Selvane</source>
        <translation>English version: Selvane team</translation>
    </message>
    <message>
        <source>AIDE</source>
        <translation>HELP</translation>
    </message>
    <message>
        <source>Comment obtenir les bonnes informations de la lune et du</source>
        <translation>How to get the right information on the moon and the</translation>
    </message>
    <message>
        <source>soleil en fonction de votre localisation:</source>
        <translation>sun for the place where you are:</translation>
    </message>
    <message>
        <source>1. choisir votre fuseau horaire (suivant les chiffres sous la carte)</source>
        <translation>1. choose your time zone (by the numbers under the map)</translation>
    </message>
    <message>
        <source>exemples: new york:-4, grande bretagne:0, moscou:+3</source>
        <translation>examples: new york:-4, great britain:0, moscow:+3</translation>
    </message>
    <message>
        <source>2. Cocher +0.5h (+30 min) si vous êtes par exemple: </source>
        <translation>2. Tick +0.5h (+30 min) if you are for example in: </translation>
    </message>
    <message>
        <source>au cent. de l&apos;austr., l&apos;inde, la birmanie, l&apos;afgan. ou le venez.</source>
        <translation>central australia, india, burma, afghanistan or venezuela</translation>
    </message>
    <message>
        <source>3. Cocher heure d&apos;été (ajouter 1h) si vous êtes en heure d&apos;été</source>
        <translation>3. Tick summer time (add 1h) if you are on summer time</translation>
    </message>
    <message>
        <source>4. Cliquer sur la carte là où vous habitez</source>
        <translation>4. Click on the map where you live</translation>
    </message>
    <message>
        <source>5. Regarder dans un atlas ou chercher sur internet </source>
        <translation>5. Look in an atlas or search the internet </translation>
    </message>
    <message>
        <source>et renseigner la latitude et la longitude à gauche de la carte</source>
        <translation>and enter the latitude and the longitude left of the map</translation>
    </message>
    <message>
        <source>6. Cliquer sur &quot;sauvegarder les paramètres&quot;</source>
        <translation>6. Click on &quot;save settings&quot;</translation>
    </message>
    <message>
        <source>Bouton &quot;Début de semaine&quot;:</source>
        <translation>&quot;Week start&quot; button:</translation>
    </message>
    <message>
        <source>La semaine commence soit dimanche ou lundi suivant les pays</source>
        <translation>The week starts on Sunday or on Monday by country</translation>
    </message>
    <message>
        <source>Cocher &quot;Meilleurs jours de pêche&quot;:</source>
        <translation>Tick &quot;Best fishing days&quot;:</translation>
    </message>
    <message>
        <source>Affiche le calendrier de pêche (les meilleurs jours de pêche</source>
        <translation>Shows the fishing calendar (the best fishing days</translation>
    </message>
    <message>
        <source>sont marqués en vert)</source>
        <translation>are marked in green)</translation>
    </message>
    <message>
        <source>Ouvert</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Afficher la phase de la lune</source>
        <translation>Show moonphase</translation>
    </message>
    <message>
        <source>Nouvelle lune</source>
        <translation>New moon</translation>
    </message>
    <message>
        <source>Pleine lune</source>
        <translation>Full moon</translation>
    </message>
    <message>
        <source>Premier quartier</source>
        <translation>First quarter</translation>
    </message>
    <message>
        <source>Dernier quartier</source>
        <translation>Last quarter</translation>
    </message>
    <message>
        <source>Premier croissant</source>
        <translation>Waxing crescent</translation>
    </message>
    <message>
        <source>Dernier croissant</source>
        <translation>Waning crescent</translation>
    </message>
    <message>
        <source>Lune gibbeuse croissante</source>
        <translation>Waxing gibbous moon</translation>
    </message>
    <message>
        <source>Lune gibbeuse décroissante</source>
        <translation>Waning gibbous moon</translation>
    </message>
    <message>
        <source>%1, %2 %</source>
        <translation>%1, %2%</translation>
    </message>
    <message>
        <source>aucun</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Année</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Mois</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Fuseau horaire</source>
        <translation>Time zone</translation>
    </message>
    <message>
        <source>Latitude, degrés</source>
        <translation>Latitude, degrees</translation>
    </message>
    <message>
        <source>Latitude, centièmes de degré</source>
        <translation>Latitude, hundredths of a degree</translation>
    </message>
    <message>
        <source>Latitude, minutes</source>
        <translation>Latitude, minutes</translation>
    </message>
    <message>
        <source>Longitude, degrés</source>
        <translation>Longitude, degrees</translation>
    </message>
    <message>
        <source>Longitude, centièmes de degré</source>
        <translation>Longitude, hundredths of a degree</translation>
    </message>
    <message>
        <source>Longitude, minutes</source>
        <translation>Longitude, minutes</translation>
    </message>
    <message>
        <source>Fond de la fenêtre</source>
        <translation>Window background</translation>
    </message>
    <message>
        <source>Phase de la lune</source>
        <translation>Moon phase</translation>
    </message>
    <message>
        <source>Carte du monde</source>
        <translation>World map</translation>
    </message>
    <message>
        <source>Lieu choisi</source>
        <translation>Chosen place</translation>
    </message>
    <message>
        <source>Ligne du pointeur</source>
        <translation>Pointer line</translation>
    </message>
    <message>
        <source>Repère du lieu choisi</source>
        <translation>Chosen place marker</translation>
    </message>
    <message>
        <source>Accolade de la latitude</source>
        <translation>Latitude bracket</translation>
    </message>
    <message>
        <source>Accolade de la longitude</source>
        <translation>Longitude bracket</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Flèches : déplacer le point d&apos;un degré, de dix avec Maj ; Entrée : choisir ce lieu</source>
        <translation>Arrows: move the point by one degree, ten with Shift; Enter: choose this place</translation>
    </message>
    <message>
        <source>Carte du monde, %1</source>
        <translation>World map, %1</translation>
    </message>
</context>
<context>
    <name>app::TSingleInstance</name>
    <message>
        <source>%1 est un lien, pas un dossier</source>
        <translation>%1 is a link, not a folder</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un dossier</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>%1 appartient à un autre utilisateur</source>
        <translation>%1 belongs to another user</translation>
    </message>
    <message>
        <source>%1 a le mode %2, et non 0700</source>
        <translation>%1 has mode %2, not 0700</translation>
    </message>
    <message>
        <source>%1 ne peut pas être écrit : %2</source>
        <translation>%1 cannot be written: %2</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un fichier de verrou</source>
        <translation>%1 is not a lock file</translation>
    </message>
    <message>
        <source>permission refusée</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>il n&apos;a pas pu être écrit ; le dossier est peut-être plein</source>
        <translation>it could not be written; the folder may be full</translation>
    </message>
    <message>
        <source>erreur %1</source>
        <translation>error %1</translation>
    </message>
    <message>
        <source>XDG_RUNTIME_DIR n&apos;est pas défini</source>
        <translation>XDG_RUNTIME_DIR is not set</translation>
    </message>
    <message>
        <source>XDG_RUNTIME_DIR %1 n&apos;est pas un chemin absolu</source>
        <translation>XDG_RUNTIME_DIR %1 is not an absolute path</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas de dossier privé pour le verrou : %1</source>
        <translation>There is no private folder for the lock: %1</translation>
    </message>
    <message>
        <source>Le fichier de verrou est refusé : %1</source>
        <translation>The lock file is refused: %1</translation>
    </message>
    <message>
        <source>Le fichier de verrou %1 ne peut pas être créé : %2</source>
        <translation>The lock file %1 cannot be made: %2</translation>
    </message>
    <message>
        <source>Le socket est refusé : %1</source>
        <translation>The socket is refused: %1</translation>
    </message>
    <message>
        <source>Un autre Selvane tient ce dossier (%1) mais ne répond pas</source>
        <translation>Another Selvane holds this folder (%1) but does not answer</translation>
    </message>
    <message>
        <source>Le socket %1 ne peut pas être créé : %2</source>
        <translation>The socket %1 cannot be made: %2</translation>
    </message>
</context>
<context>
    <name>app::TUrlLabel</name>
    <message>
        <source>Copier</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>core::Prefs</name>
    <message>
        <source>&apos;%1&apos; n&apos;est pas un nombre entier valide</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Une erreur s&apos;est produite lors du chargement des paramètres</source>
        <translation>An error occurred while loading preferences</translation>
    </message>
    <message>
        <source>Modifications enregistrées</source>
        <translation>Changes saved</translation>
    </message>
    <message>
        <source>Une erreur s´est produite, ne peut pas enregistrer les paramètres</source>
        <translation>An error occurred, the settings cannot be saved</translation>
    </message>
</context>
<context>
    <name>core::SpecialDays</name>
    <message>
        <source>Éclipse pénombrale de Lune, maximum %1</source>
        <translation>Penumbral lunar eclipse, greatest %1</translation>
    </message>
    <message>
        <source>Éclipse partielle de Lune, maximum %1</source>
        <translation>Partial lunar eclipse, greatest %1</translation>
    </message>
    <message>
        <source>Éclipse totale de Lune, maximum %1</source>
        <translation>Total lunar eclipse, greatest %1</translation>
    </message>
    <message>
        <source>Éclipse partielle de Soleil, maximum %1</source>
        <translation>Partial solar eclipse, greatest %1</translation>
    </message>
    <message>
        <source>Éclipse annulaire de Soleil, maximum %1</source>
        <translation>Annular solar eclipse, greatest %1</translation>
    </message>
    <message>
        <source>Éclipse totale de Soleil, maximum %1</source>
        <translation>Total solar eclipse, greatest %1</translation>
    </message>
    <message>
        <source>Éclipse hybride de Soleil, maximum %1</source>
        <translation>Hybrid solar eclipse, greatest %1</translation>
    </message>
    <message>
        <source>%1 (invisible ici)</source>
        <translation>%1 (not visible here)</translation>
    </message>
    <message>
        <source>Super Lune (périgée %1 km)</source>
        <translation>Supermoon (perigee %1 km)</translation>
    </message>
</context>
</TS>
